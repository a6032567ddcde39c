// The library's string table: the block descriptions that the blocks take by number.
#include "string_table.h"

#include <algorithm>
#include <iterator>

namespace {

struct StringEntry {
    UINT id;
    const char* text;
};

// Sorted by id.
constexpr StringEntry kStrings[] = {
    {1,
     "Provides as output the value stored in an internal buffer.\nUse the \"Load\" command to load "
     "the internal buffer with a new value."},
    {2, "Causes the depending blocks to be managed by a new scheduler."},
    {3,
     "Provides information about the timing of the input data.\nTimeStamp: the output is the "
     "timestamp of the input data\nDeltaT: the output is the time (in ms) elapsed between two "
     "successive activations\nFps: the output is the number of input frames per second\nCounter: "
     "the output is the counter of the input."},
    {4,
     "Enables or disables the flow of data through a channel.\nWhen working in 'Switch' mode the "
     "block keeps the current status (enabled or diabled channel) unitl a new 'Switch' command is "
     "received.\nWhen working in 'Trigger' mode the channel is automatically disabled once a data "
     "is passed through. Use the 'Trigger' command to enable it again for another data instance."},
    {5, "Provides a queue of arbitrary length."},
    {6,
     "Selects which of the inputs to send to the output. It may work in 3 different modes.\n- "
     "PassiveMode (sync on first input): the block is passive and it syncs on the first input, "
     "which is used both as a sync signal and as one of the input choices. Thus, all inputs "
     "including the first one must be of the same type, and each of them is candidate to be sent "
     "to the output pin.\n- Passive (additional input sync). The block is passive but it has an "
     "additional input pin (which is the first one) which is used as sync. Thus the first input is "
     "just used as an input sync signal, but is never sent to the output. Thus its type may be "
     "different from the other ones (which have to be homogenenous). Also note that possible "
     "inputs are always numbered from 0, even if there is an additional input pin before the first "
     "choice.\n- Active (sync on active pin). The block is active and it uses as sync any of the "
     "inputs, depending on which is the current active one (i.e., the one that is sent to the "
     "output)."},
    {7, "Sends the input to the specified output."},
    {8, "Save the input to file."},
    {9,
     "Ensures that both outputs are managed by the same scheduler, even if the two inputs are in "
     "different schedulers."},
    {10,
     "Copies the inputs to the outputs, enabling one to swap the two values. The two inputs must "
     "be of the same type, and identically initialized.\nIf parameter 'Invert' is true then the "
     "values are swapped, that is, input 0 is sent to output 1 and input 1 is sent to output 0. "
     "Otherwise, the inputs are copied to the corresponding outputs."},
    {11,
     "Delays the input data. The output is generated 'Delay' milliseconds after the arrival of the "
     "input."},
    {12, "Pipes the inputs."},
    {13,
     "Simply copies its input to its output.\nMainly useful for testing the performance of the "
     "CopyFrom method of the datatypes."},
    {14,
     "Generates a Bang as output whenever it receives a Bang command. Practically, it can be used "
     "to transform the Zontara command parameters (buttons) to inputs for SyncIn blocks."},
    {15,
     "Produces as output a string which value is specified by means of the 'String' parameter."},
    {16,
     "Reads string from a file, and produces them as output.\nEach line in the file is interpreted "
     "as an unique string. The separator character (newline) is included in the output string."},
    {17, "Writes all incoming strings to the specified text file."},
    {18, "Prints the input string in the Zontara's Message bar."},
    {19, "Returns the number of items contained in the list."},
    {20,
     "Given any type of data as input, provides as output a list containing the input value only."},
    {21,
     "Extract an item from the input list. Note that the index of the item is a design time "
     "parameter, as the list may contain items of different types."},
    {22,
     "Adds the item provided as second input to the list incoming from the first input. The item "
     "is appended at the end of the list."},
    {23, "Concatenates the two input lists."},
    {24, "Selects which of the inputs to send to the output."},
    {25, "Sends the input to the specified output."},
};

}  // namespace

bool GenericLoadString(HMODULE, UINT id, std::string* text) {
    const auto* it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                      [](const StringEntry& e, UINT key) { return e.id < key; });
    if (it == std::end(kStrings) || it->id != id)
        return false;
    text->assign(it->text);
    return true;
}
