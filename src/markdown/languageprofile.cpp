/*
 * Maps a language alias to the word lists and switches that decide which highlighting passes run.
 * The caller lower-cases the alias first, since matching here is exact. Each language has a small
 * builder, and profile picks one by trying the aliases in turn; a name that matches none gets the
 * generic profile.
 */
#include "languageprofile.h"

namespace {

QStringList words(const char *list)
{
    // Splits at every single space, so a doubled, leading or trailing space in a list would yield
    // an empty word. The wrapped literals above therefore end each line but the last with one
    // space.
    return QString::fromLatin1(list).split(u' ');
}

LanguageProfile swift()
{
    // Filled by position, here and in the builders below: keywords, types, slash comments, hash
    // comments, backtick strings. Swapping two of the flags would still compile.
    return {words("func let var if else guard return for while in switch case default struct class enum protocol "
                  "extension import self init throws try await async public private internal static nil true false "
                  "some where as is"),
            words("String Int Double Bool Array Dictionary Optional View Color Text"), true, false, false};
}

LanguageProfile python()
{
    return {words("def class if elif else return for while in import from as try except finally with lambda yield "
                  "pass break continue and or not None True False self async await"),
            {},
            false,
            true,
            false};
}

LanguageProfile javascript()
{
    return {words("function const let var if else return for while of in switch case default class extends new "
                  "import export from try catch finally throw await async yield this null undefined true false "
                  "typeof instanceof"),
            {},
            true,
            false,
            true};
}

LanguageProfile go()
{
    // "int" stands before "int64", yet int64 is still matched whole: the word boundary after the
    // alternation rejects "int" there and the search moves on to the longer word.
    return {words("func var const if else return for range switch case default type struct interface import package "
                  "go defer chan map nil true false"),
            words("string int int64 float64 bool error byte"), true, false, true};
}

LanguageProfile rust()
{
    return {words("fn let mut if else return for while loop match struct enum impl trait use pub mod self async await "
                  "move true false"),
            words("String i32 i64 u32 u64 f64 bool Vec Option Result"), true, false, false};
}

LanguageProfile bash()
{
    return {words("if then else elif fi for while do done case esac function in echo export local return"),
            {},
            false,
            true,
            false};
}

LanguageProfile json()
{
    // JSON has no comment or backtick passes; numbers and quoted strings are still coloured,
    // because those passes do not depend on the profile.
    return {words("true false null"), {}, false, false, false};
}

LanguageProfile java()
{
    // Shared by Java, Kotlin, C, C++ and C#, hence "fun", "val" and "var" among the words. Hash
    // comments are off, so a C "#include" line is not taken for a comment.
    return {words("public private protected class interface void int if else return for while switch case new import "
                  "package try catch finally throw static final this null true false fun val var"),
            words("String Int Integer Double Boolean List Map"), true, false, false};
}

bool isOneOf(const QString &language, std::initializer_list<const char16_t *> aliases)
{
    for (const char16_t *alias : aliases) {
        if (language == QStringView(alias))
            return true;
    }
    return false;
}

} // namespace

LanguageProfile LanguageProfile::profile(const std::optional<QString> &language)
{
    if (!language)
        return {{}, {}, true, true, true};
    const QString &l = *language;
    if (l == u"swift")
        return swift();
    if (isOneOf(l, {u"python", u"py"}))
        return python();
    if (isOneOf(l, {u"javascript", u"js", u"typescript", u"ts", u"jsx", u"tsx"}))
        return javascript();
    if (isOneOf(l, {u"go", u"golang"}))
        return go();
    if (isOneOf(l, {u"rust", u"rs"}))
        return rust();
    if (isOneOf(l, {u"bash", u"sh", u"shell", u"zsh"}))
        return bash();
    if (l == u"json")
        return json();
    if (isOneOf(l, {u"java", u"kotlin", u"kt", u"c", u"cpp", u"c++", u"csharp", u"cs"}))
        return java();
    // An unknown name such as "text" ends up with the same profile as an absent language.
    return {{}, {}, true, true, true};
}
