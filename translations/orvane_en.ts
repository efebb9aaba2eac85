<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Appearance</name>
    <message>
        <source>Follow the system</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dark</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppearanceRow</name>
    <message>
        <source>Appearance</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AttachmentChips</name>
    <message>
        <source>Remove %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AttachmentIntake</name>
    <message>
        <source>“%1” is over %2 MB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” cannot be attached: a file of type %2 is neither an image, a PDF nor UTF-8 text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” cannot be attached: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” is a text file over %2 KiB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” cannot be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” could not be stored: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AttachmentSending</name>
    <message>
        <source>(This attachment is missing.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” cannot be sent: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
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
    <message>
        <source>Export failed: %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import failed: %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file holds every API key in plain text and is written readable by its owner only, unless --encrypt protects it with a passphrase (asked on the terminal, or taken from ORVANE_BACKUP_PASSPHRASE). Import tells the two forms apart and asks for the passphrase of a protected file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export: protect with a passphrase.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>export (write the backup) or import (merge one in).</source>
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
    <message>
        <source>Import failed: no passphrase was given.</source>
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
    <message>
        <source>%1: %2 cannot be used: %3
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no stored conversation has the id &apos;%1&apos;; &apos;orvane-cli conversations&apos; lists them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System message sent first; with --conversation, the conversation&apos;s system prompt from now on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue this stored conversation (with its provider unless --provider or --wire, its system prompt and parameters) and store the message and the reply in it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print the model&apos;s reasoning before the answer (plain output).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send this file with the message: an image, a PDF or a UTF-8 text file (may be given more than once).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the reply was not stored: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatGptExport</name>
    <message>
        <source>conversation %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[image not imported]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[audio not imported]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[attachment not imported]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a JSON object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;mapping&quot; is not an object</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatRequest</name>
    <message>
        <source>This conversation has %1 images; at most %2 can be sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The request with its attachments is %1 MB; at most %2 MB can be sent.</source>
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
    <message>
        <source>The attachment is missing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attachments cannot be sent from here.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ClaudeExport</name>
    <message>
        <source>conversation %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[%1 not imported]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[file not imported]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[file not imported: %1]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;chat_messages&quot; is not an array</source>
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
    <message>
        <source>Attach Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attach files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pasted image.png</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Return sends, Shift+Return starts a new line, Tab moves on</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConnectionTest</name>
    <message>
        <source>Connected in %1 ms — 1 model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected in %1 ms — %2 models</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected in %1 ms</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConnectionTestRow</name>
    <message>
        <source>Test connection</source>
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
    <name>ContentController</name>
    <message>
        <source>Reply ended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply ended: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your conversation history could not be read and was kept as %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 — Orvane</source>
        <extracomment>The main window&apos;s title: the open conversation&apos;s title, then the program&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConversationDefaultsPopup</name>
    <message>
        <source>New conversations with this provider start with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instructions sent before every turn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default system prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Provider default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default temperature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top-p</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default top-p</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum tokens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default maximum tokens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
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
    <message>
        <source>cannot make the folder %1</source>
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
    <name>ConversationParameters</name>
    <message>
        <source>Temperature must be between 0 and %1 for this provider.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>With a thinking budget this provider takes no temperature other than 1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top-p must be between 0 and 1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>With a thinking budget this provider takes a top-p of 0.95 or more.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum tokens must be a whole number of at least 1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reasoning effort must be low, medium or high.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The thinking budget must be at least %1 tokens.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConversationSettingsController</name>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Medium</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temperature must be a number, such as 0.7.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top-p must be a number, such as 0.9.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum tokens must be a whole number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The thinking budget must be a whole number of tokens.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConversationSettingsPopup</name>
    <message>
        <source>System prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instructions sent before every turn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Provider default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top-p</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum tokens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reasoning effort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thinking budget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off (tokens, Anthropic wire)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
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
    <message>
        <source>New folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search (Ctrl+K)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search conversations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indexing your conversations…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No conversation matches.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Chat in Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename Folder…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System Prompt for New Chats…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Folder</source>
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
    <name>EmptyChatView</name>
    <message>
        <source>No provider chosen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type a message below to start. Attach files with the paper clip, or drop them on the window.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick a provider in the menu above, then type a message below.</source>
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
    <name>EncryptedBackup</name>
    <message>
        <source>the passphrase is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the encryption library cannot be started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>there is not enough memory to derive the key from the passphrase.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the passphrase is wrong, or the file was changed or damaged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is not a protected backup.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the protected backup has version %1, which this version of Orvane cannot read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the protected backup&apos;s header is damaged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is incomplete: it ends early.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ErrorRow</name>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error details</source>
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
    <name>ExportOptionsDialog</name>
    <message>
        <source>Export Config</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protect with a passphrase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passphrase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passphrase again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is encrypted; without the passphrase nobody can read it, you included.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file holds every API key in plain text — keep it safe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExportZip</name>
    <message>
        <source>the zip archive cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the zip archive holds no conversations.json</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>conversations.json in the zip archive is larger than %1 MiB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>conversations.json in the zip archive is damaged: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExtraHeader</name>
    <message>
        <source>A header needs a name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The header &quot;%1&quot; contains control characters (such as a line break).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a header name: use letters, digits and - only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The header &quot;%1&quot; is set by Orvane and cannot be replaced.</source>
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
    <message>
        <source>Replace File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace</source>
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
    <message>
        <source>“%1” already exists. Do you want to replace it?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <source>Find in conversation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous (Shift+F3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next (F3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close (Escape)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FindController</name>
    <message>
        <source>No matches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderDialog</name>
    <message>
        <source>New folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System prompt for new chats in this folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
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
    <message>
        <source>Exported to %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HeaderRowsEditor</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Header name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Header value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add header</source>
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
    <message>
        <source>Conversation settings (set)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversation settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryBar</name>
    <message>
        <source>Import Chats…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Snapshots…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importing… %1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading the export…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryController</name>
    <message>
        <source>Import Chats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The conversations.json of a ChatGPT or Claude export, or the export&apos;s zip.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ChatGPT or Claude export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import cancelled; nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import failed: the conversation store is gone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restored the snapshot of %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryImport</name>
    <message>
        <source>expected the conversations.json of a ChatGPT export (conversations with &quot;mapping&quot;) or of a Claude export (conversations with &quot;chat_messages&quot;), or a zip of either export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, but this is not JSON (%1 at byte %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, but this is not a JSON array</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, but this is neither</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no snapshot of the history could be kept first (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the conversations could not be saved to %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistorySnapshots</name>
    <message>
        <source>the folder %1 cannot be created</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>there is no snapshot named &quot;%1&quot; in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the snapshot %1 cannot be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no snapshot of the current history could be kept (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the restored history could not be saved to %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImageViewerWindow</name>
    <message>
        <source>Save As…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImportCommand</name>
    <message>
        <source>Reading conversations: %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import failed: %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import the conversations of a ChatGPT or Claude export.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FILE is the export&apos;s conversations.json or the export&apos;s zip. Conversations merge by id, so importing the same export again adds nothing; a snapshot of the history is kept first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The export.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>expected one FILE</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImportedHistory</name>
    <message>
        <source>Imported %1 conversation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imported %1 conversations.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 tool message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 tool messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 empty message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 empty messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 image or file (noted in its message)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 images or files (noted in their messages)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left out: %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Main</name>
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
    <name>MediaDecoder</name>
    <message>
        <source>the scaled image cannot be encoded (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the PDF cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the PDF is protected by a password.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageAttachments</name>
    <message>
        <source>%1 (missing)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>missing</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageEditor</name>
    <message>
        <source>Edit message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageFooterRow</name>
    <message>
        <source>Copy Markdown</source>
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
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The reply stopped at its length limit; ask for the rest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Regenerate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New conversation from here</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageHeaderRow</name>
    <message>
        <source>· %1</source>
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
    <message>
        <source>Thinking… %1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thinking…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thought for %1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thinking</source>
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
    <name>PassphraseDialog</name>
    <message>
        <source>Import Config</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This backup is protected. Enter its passphrase to import it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passphrase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PassphrasePrompt</name>
    <message>
        <source>%1 is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>there is no terminal to ask for the passphrase; set %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passphrase: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passphrase again: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no passphrase was given.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the two passphrases differ.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PendingAttachmentsModel</name>
    <message numerus="yes">
        <source>%n page(s), %1</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PriceRowsEditor</name>
    <message>
        <source>Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Priced model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input $</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dollars per million input tokens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output $</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dollars per million output tokens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove price</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add price</source>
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
    <message>
        <source>No key needed (a server on this computer)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System proxy, or http://host:port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proxy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The proxy&apos;s user name and password are kept in the keyring.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extra headers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prices per million tokens</source>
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
    <message>
        <source>Enter the model a price is for.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a price in dollars per million tokens.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was saved.</source>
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
    <message>
        <source>%1 Open Settings and correct this provider.</source>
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
    <message>
        <source>With --wire: a local server that takes no key; ORVANE_API_KEY is not read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No API key: ORVANE_API_KEY is not set (with --wire the key is read from it).</source>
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
    <message>
        <source>not needed</source>
        <extracomment>The API key of a local server that takes none.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProxyAddress</name>
    <message>
        <source>The proxy must look like http://host:port or socks5://host:port.</source>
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
    <name>ReplyEnding</name>
    <message>
        <source>Stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection lost — the reply may be incomplete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ended by an error — the reply may be incomplete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped at the length limit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReplyPrinter</name>
    <message>
        <source>Thinking:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SearchCommand</name>
    <message>
        <source>Find the conversations that mention every word of a query.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print one JSON array.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Words to find, in any order; &quot;quoted words&quot; as a phrase.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the query has no word to find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 cannot be used: %3
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the search index cannot be used: %2
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No conversation matches.
</source>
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
    <message>
        <source>Cloud</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On this computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Defaults for new conversations (set)…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Defaults for new conversations…</source>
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
    <name>SidebarController</name>
    <message>
        <source>Deleted “%1”</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SidebarListModel</name>
    <message>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous 7 Days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous 30 Days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Older</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pinned</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SnapshotListModel</name>
    <message>
        <source>counting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 conversation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 conversations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daily</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Before import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Before restore</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SnapshotsCommand</name>
    <message>
        <source>No snapshots in %1.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n conversations</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>unreadable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore failed: %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Restored %1 (%n conversations).</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>The history before it is kept as %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List the snapshots of the history, or restore one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A snapshot is taken once a day while Orvane runs and before every import or restore; restoring keeps a snapshot of the current history first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print the list as one JSON array.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore the snapshot NAME.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>expected no argument or &apos;restore NAME&apos;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SnapshotsDialog</name>
    <message>
        <source>Snapshots of the history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No snapshots yet. One is kept every day and before each import or restore.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StoredTurn</name>
    <message>
        <source>the conversation %1 was deleted while the reply came</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ThinkingSection</name>
    <message>
        <source>Copy reasoning</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TranscriptRowChooser</name>
    <message>
        <source>…</source>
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
    <name>UndoNote</name>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VersionPager</name>
    <message>
        <source>Previous version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1/%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next version</source>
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
