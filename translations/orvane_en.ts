<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>BackupBar</name>
    <message>
        <source>Export Config…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Config…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BackupCommand</name>
    <message>
        <source>Export failed: the stored provider list cannot be read (%1)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Config exported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Config imported, but the API keys could not be stored in the keyring: %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Config imported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export or import the configuration backup (keys included).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file holds every API key in plain text and is written readable by its owner only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write the backup, or merge one in.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>expected &apos;export FILE&apos; or &apos;import FILE&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown action &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BackupController</name>
    <message>
        <source>Config exported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Config imported.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Banner</name>
    <message>
        <source>Dismiss</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatCommand</name>
    <message>
        <source>Send one message and print the reply as it streams.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>With --wire the API key is read from ORVANE_API_KEY.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System message sent first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print one JSON object per line.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user message.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>expected exactly one MESSAGE</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatServiceError</name>
    <message>
        <source>Provider returned an error: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The reply is too long (over %1 MiB); the text received so far is kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The provider sent a line over %1 MiB.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatViewModel</name>
    <message>
        <source>Pick a provider first (Settings Ctrl+,).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CodeBlockView</name>
    <message>
        <source>Copy code</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Orvane, a desktop chat client for language-model services with your own API key.

Conversations: ~/.local/share/Orvane/conversations.json; providers: ~/.config/Orvane/Orvane.conf;
API keys: the Secret Service. Qt&apos;s own options (-platform, -style, ...) are accepted too.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ComposerView</name>
    <message>
        <source>Message…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Console</name>
    <message>
        <source>Usage: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2
Try &apos;%1 --help&apos;.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConversationExporter</name>
    <message>
        <source>Export Conversation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose where to save the Markdown transcript.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export failed: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConversationFile</name>
    <message>
        <source>what is in its place is not a conversations file we may replace</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConversationSidebar</name>
    <message>
        <source>Chats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New chat (Ctrl+N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConversationsCommand</name>
    <message>
        <source>%1 message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List the stored conversations, newest first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print one JSON array.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 cannot be used: %3
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No conversations.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EmptyProvidersView</name>
    <message>
        <source>No providers yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a provider and paste your API key to start chatting.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExportMarkdownCommand</name>
    <message>
        <source>The conversations file %1 %2</source>
        <extracomment>%1 is the file&apos;s path, %2 why it cannot be read.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No conversation with the id %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print or save one conversation as Markdown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write the transcript to FILE instead of stdout.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The conversation&apos;s id (see &apos;conversations&apos;).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no conversation id given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a conversation id</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileChooserDialog</name>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileChooserRequest</name>
    <message>
        <source>%1 (*.%2)</source>
        <extracomment>A file dialog&apos;s type filter: the type&apos;s name and its file pattern.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HeaderController</name>
    <message>
        <source>Choose model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 tokens</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HeaderView</name>
    <message>
        <source>Provider</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No models loaded — tap the refresh button</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fetch model list from provider</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export conversation as Markdown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Orvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageBubble</name>
    <message>
        <source>· %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Markdown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageListModel</name>
    <message>
        <source>You</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assistant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ModelList</name>
    <message>
        <source>Unexpected /models response shape</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ModelsCommand</name>
    <message>
        <source>List the models a provider offers, sorted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>With --wire the API key is read from ORVANE_API_KEY.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print the ids as one JSON array.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ModelsFetch</name>
    <message>
        <source>No HTTP response</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ModelsFetchError</name>
    <message>
        <source>The model list is too long (over %1 MiB).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NetworkChatStream</name>
    <message>
        <source>No HTTP response</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OrvaneCli</name>
    <message>
        <source>Commands:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run &apos;orvane-cli COMMAND --help&apos; for the options of a command.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The terminal companion of Orvane.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What to do; see below.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no command given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProviderEditor</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Base URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The key will be sent unencrypted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fetching models…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fetch models</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>API key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste API key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProviderEditorController</name>
    <message>
        <source>Choose (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste your API key first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set the Base URL first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No models returned.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The API key contains control characters (such as a line break). Paste the key alone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The API key contains control characters (such as a line break) and was not saved. Paste the key alone.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProviderErrorText</name>
    <message>
        <source>Provider returned HTTP %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not parse the provider response: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No API key set for this provider. Open Settings and paste your key.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The provider Base URL is empty or invalid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The API key contains characters that cannot be sent. Open Settings and paste your key again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProviderOptions</name>
    <message>
        <source>the stored provider list cannot be read (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no providers are configured; add one in Orvane&apos;s settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 providers are named &apos;%2&apos;; give one of their ids: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no provider is named &apos;%1&apos; or has that id; &apos;orvane-cli providers&apos; lists them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A provider configured in Orvane, by name or id; its key comes from the Secret Service. Without this and --wire, Orvane&apos;s selected provider.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wire protocol: openAI or anthropic.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Base URL of the provider&apos;s API.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model to ask.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--provider cannot be combined with --wire or --base-url</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no secret store: the key of &apos;%1&apos; cannot be read (%2)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>missing %1</source>
        <extracomment>%1 lists the missing options, such as &quot;--wire, --model&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--wire must be openAI or anthropic, not &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ORVANE_API_KEY contains control characters (such as a line break); set it to the key alone</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProviderReply</name>
    <message>
        <source>The request timed out.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProvidersCommand</name>
    <message>
        <source>set</source>
        <extracomment>The state of a provider&apos;s API key.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no secret store</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not set</source>
        <extracomment>The state of a provider&apos;s API key.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(selected)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>id</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wire</source>
        <extracomment>The provider&apos;s wire protocol.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>base URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>key</source>
        <extracomment>The provider&apos;s API key.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List the providers configured in Orvane.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keys are never shown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print one JSON array.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the stored provider list cannot be read (%2)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No providers are configured.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: no secret store: %2
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RenameDialog</name>
    <message>
        <source>Rename chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>No API key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add provider</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove provider</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a provider with the + button.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TranscriptView</name>
    <message>
        <source>Scroll to the end</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>orvane: another Orvane is running but does not answer.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
