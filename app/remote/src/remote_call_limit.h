// The most text one call of a remote client may carry, and how much a call carries.
#pragma once

#include <QtCore/QList>
#include <QtCore/QVariant>

namespace ztr::remote {

// A million characters. The texts a real call carries are a patch file's path (at most 4,096
// bytes), a line for the message bar and a text parameter's value, which the block dialog's edit
// field keeps below 32,768 characters: the bound is far above all of them. A call beyond it is
// refused before it is used, so that no client can make the program convert, log or store tens
// of megabytes of text on the GUI thread.
inline constexpr qsizetype kMostCallText = qsizetype{1} << 20;

// The characters of text in a call's arguments: strings, byte arrays, object paths and
// signatures, also inside variants and lists of strings. Other structures count for nothing: no
// member takes them, and they are refused by their type before anything uses them.
qsizetype CallTextSize(const QList<QVariant>& args);

}  // namespace ztr::remote
