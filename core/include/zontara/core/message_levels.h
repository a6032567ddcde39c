// The host's message levels and their line tags. A block's four levels arrive here one higher
// (Message, Warning, Error, Severe); see the manager's block interface.
#pragma once

inline constexpr int MESSAGE_LEVEL_SYSTEM = 0;
inline constexpr int MESSAGE_LEVEL_REMOTE = 1;  // texts written by remote-control clients
inline constexpr int MESSAGE_LEVEL_MESSAGE = 2;
inline constexpr int MESSAGE_LEVEL_WARNING = 3;
inline constexpr int MESSAGE_LEVEL_ERROR = 4;
inline constexpr int MESSAGE_LEVEL_SEVERE = 5;
inline constexpr int MESSAGE_LEVEL_DEBUG = 6;

// Added to a level: the text continues the previous message and gets no tag.
inline constexpr int MESSAGE_CONTINUATION = 1024;

// From this level on a message points the patch view at its block.
inline constexpr int MESSAGE_LEVEL_SELECTS_BLOCK = MESSAGE_LEVEL_WARNING;
// From this level on a message flashes the message bar.
inline constexpr int MESSAGE_LEVEL_FLASHES = MESSAGE_LEVEL_ERROR;

// Every tag is ten characters wide so that the texts line up.
inline constexpr const char* const kMessageLevelTags[] = {
    "(System)  ", "(Remote)  ", "(Message) ", "(Warning) ",
    "(Error)   ", "(Severe)  ", "(!DEBUG!) ",
};

// The tag of a level of the table, or nullptr for any other value.
inline const char* MessageLevelTag(int level) {
    return level >= MESSAGE_LEVEL_SYSTEM && level <= MESSAGE_LEVEL_DEBUG ? kMessageLevelTags[level]
                                                                         : nullptr;
}
