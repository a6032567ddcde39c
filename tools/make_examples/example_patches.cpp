#include "example_patches.h"

#include "addons_examples.h"
#include "addons_signal_examples.h"
#include "asio_examples.h"
#include "click_display_examples.h"
#include "example_builder.h"
#include "freeframe_examples.h"
#include "generic_clsids.h"
#include "graph_examples.h"
#include "harmonic_examples.h"
#include "imaging_analysis_examples.h"
#include "imaging_examples.h"
#include "imaging_extras_examples.h"
#include "input_examples.h"
#include "math_examples.h"
#include "math_extras_examples.h"
#include "midi_examples.h"
#include "movie_examples.h"
#include "network_examples.h"
#include "picture_examples.h"
#include "scalar_source_examples.h"
#include "serial_examples.h"
#include "sound_analysis_examples.h"
#include "sound_examples.h"
#include "tracking_examples.h"
#include "video_examples.h"
#include "vst_examples.h"

namespace ztr::examples {

namespace {

// Parameter IDs of the generic blocks used below.
constexpr int kPeriod = 0;           // PeriodicBang, Generator
constexpr int kTimingType = 0;       // TimingInfo
constexpr int kTimingCounter = 3;    //   its "Counter" choice
constexpr int kFromIntBase = 2;      // FromScalar
constexpr int kPrefix = 0;           // Concatenate
constexpr int kPostfix = 1;          // Concatenate
constexpr int kDelay = 0;            // TimeDelay
constexpr int kSaveMode = 0;         // Quit
constexpr int kAskSave = 0;          //   its "AskSave" choice
constexpr int kQuitCommand = 3;      // Quit
constexpr int kGeneratorString = 1;  // Generator (timer-driven)
constexpr int kSyncString = 0;       // GeneratorSync
constexpr int kSwitchCommand = 0;    // Switch
constexpr int kHead = 0;             // RemoveSpaces
constexpr int kTail = 1;             // RemoveSpaces
constexpr int kToType = 0;           // ToScalar
constexpr int kToIntBase = 1;        // ToScalar
constexpr int kHexadecimal = 1;      //   IntBase "Hexadecimal"
constexpr int kNumInputs = 0;        // MakeList, AddItem
constexpr int kItemIndex = 0;        // ExtractItem
constexpr int kRecordFileName = 0;   // SaveToFile, LoadFromFile
constexpr int kRecordWriteMode = 1;  // SaveToFile "Write mode"
constexpr int kLoop = 2;             // LoadFromFile

CParamValue Int(int nValue) {
    return CParamValue(nValue);
}

CParamValue Text(const char* pszText) {
    return CParamValue(std::string(pszText));
}

// Counts bangs in the message log and quits by itself a few seconds later: the example that runs
// hidden from the command line. The quit asks about unsaved patches as Exit does, so a user who
// opens it among patches of their own loses none of them.
void BuildHello(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 620, 60},
            "Hello: writes a numbered greeting to the message log twice a second, "
            "then quits Zontara after about four seconds.");
    CBlockView* pBang =
        b.Block(CLSID_GenericPeriodicBang, "every 500 ms", POINT{60, 100}, {{kPeriod, Int(500)}});
    CBlockView* pCount = b.Block(CLSID_GenericTimingInfo, "count the bangs", POINT{180, 100},
                                 {{kTimingType, Int(kTimingCounter)}});
    CBlockView* pText = b.Block(CLSID_GenericFromScalar, "as text", POINT{300, 100});
    CBlockView* pGreeting =
        b.Block(CLSID_GenericConcatenate, "greeting", POINT{420, 100},
                {{kPrefix, Text("Hello from Zontara, tick ")}, {kPostfix, Text("")}});
    CBlockView* pLog =
        b.Block(CLSID_GenericStringToMessageBar, "to the message log", POINT{540, 100});
    CBlockView* pDelay =
        b.Block(CLSID_GenericTimeDelay, "4 s later", POINT{180, 220}, {{kDelay, Int(4000)}});
    CBlockView* pQuit =
        b.Block(CLSID_GenericQuit, "quit", POINT{300, 220}, {{kSaveMode, Int(kAskSave)}});
    b.Link(pBang, 0, pCount, 0);
    b.Link(pCount, 0, pText, 0);
    b.Link(pText, 0, pGreeting, 0);
    b.Link(pGreeting, 0, pLog, 0);
    b.Link(pBang, 0, pDelay, 0);
    b.LinkToParam(pDelay, 0, pQuit, kQuitCommand);
    b.Label(RECT{140, 270, 620, 300},
            "The first bang, delayed by four seconds, fires the Quit block's QuitCMD.");
}

// A seconds counter shown in a string display window of its own.
void BuildHelloCounter(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 620, 60},
            "Counter: shows the seconds since the patch started in a window of its own.");
    CBlockView* pBang =
        b.Block(CLSID_GenericPeriodicBang, "every second", POINT{60, 100}, {{kPeriod, Int(1000)}});
    CBlockView* pCount = b.Block(CLSID_GenericTimingInfo, "count the bangs", POINT{180, 100},
                                 {{kTimingType, Int(kTimingCounter)}});
    CBlockView* pText = b.Block(CLSID_GenericFromScalar, "as text", POINT{300, 100});
    CBlockView* pLine = b.Block(CLSID_GenericConcatenate, "seconds", POINT{420, 100},
                                {{kPrefix, Text("")}, {kPostfix, Text(" s")}});
    CBlockView* pShow = b.Block(CLSID_GenericDisplay, "counter", POINT{540, 100});
    b.Link(pBang, 0, pCount, 0);
    b.Link(pCount, 0, pText, 0);
    b.Link(pText, 0, pLine, 0);
    b.Link(pLine, 0, pShow, 0);
}

// A gate that a slower bang opens and closes through its command pin.
void BuildSwitches(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 620, 60},
            "Switches: a count runs four times a second; a gate that a bang toggles every two "
            "seconds lets it through to the message log or holds it back.");
    CBlockView* pFast =
        b.Block(CLSID_GenericPeriodicBang, "every 250 ms", POINT{60, 100}, {{kPeriod, Int(250)}});
    CBlockView* pCount = b.Block(CLSID_GenericTimingInfo, "count", POINT{180, 100},
                                 {{kTimingType, Int(kTimingCounter)}});
    CBlockView* pText = b.Block(CLSID_GenericFromScalar, "as text", POINT{300, 100});
    CBlockView* pGate = b.Block(CLSID_GenericSwitch, "gate", POINT{420, 100});
    CBlockView* pLine = b.Block(CLSID_GenericConcatenate, "passed", POINT{540, 100},
                                {{kPrefix, Text("through the gate: ")}, {kPostfix, Text("")}});
    CBlockView* pLog =
        b.Block(CLSID_GenericStringToMessageBar, "to the message log", POINT{660, 100});
    CBlockView* pSlow =
        b.Block(CLSID_GenericPeriodicBang, "every 2 s", POINT{300, 220}, {{kPeriod, Int(2000)}});
    b.Link(pFast, 0, pCount, 0);
    b.Link(pCount, 0, pText, 0);
    b.Link(pText, 0, pGate, 0);
    b.Link(pGate, 0, pLine, 0);
    b.Link(pLine, 0, pLog, 0);
    b.LinkToParam(pSlow, 0, pGate, kSwitchCommand);
}

// Text cleaned up, read as a hexadecimal number and written back in decimal.
void BuildStrings(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 620, 60},
            "Strings: trims a text, reads it as a hexadecimal number and prints it in decimal, "
            "once a second.");
    CBlockView* pSource =
        b.Block(CLSID_GenericGenerator, "a text", POINT{60, 100},
                {{kPeriod, Int(1000)}, {kGeneratorString, Text("  0xff apples ")}});
    CBlockView* pTrim = b.Block(CLSID_GenericRemoveSpaces, "trim", POINT{180, 100},
                                {{kHead, Int(1)}, {kTail, Int(1)}});
    CBlockView* pNumber = b.Block(CLSID_GenericToScalar, "read hex", POINT{300, 100},
                                  {{kToType, Int(0)}, {kToIntBase, Int(kHexadecimal)}});
    CBlockView* pDecimal =
        b.Block(CLSID_GenericFromScalar, "in decimal", POINT{420, 100}, {{kFromIntBase, Int(0)}});
    CBlockView* pLine = b.Block(CLSID_GenericConcatenate, "number", POINT{540, 100},
                                {{kPrefix, Text("the number: ")}, {kPostfix, Text("")}});
    CBlockView* pLog =
        b.Block(CLSID_GenericStringToMessageBar, "to the message log", POINT{660, 100});
    CBlockView* pQuoted = b.Block(CLSID_GenericConcatenate, "quoted", POINT{300, 220},
                                  {{kPrefix, Text("trimmed: [")}, {kPostfix, Text("]")}});
    CBlockView* pLog2 = b.Block(CLSID_GenericStringToMessageBar, "to the log too", POINT{420, 220});
    b.Link(pSource, 0, pTrim, 0);
    b.Link(pTrim, 0, pNumber, 0);
    b.Link(pNumber, 0, pDecimal, 0);
    b.Link(pDecimal, 0, pLine, 0);
    b.Link(pLine, 0, pLog, 0);
    b.Link(pTrim, 0, pQuoted, 0);
    b.Link(pQuoted, 0, pLog2, 0);
}

// A list built from a text and a count, grown by one item, measured and taken apart again.
void BuildLists(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 620, 60},
            "Lists: packs a text and a count into a list, appends a second text, and prints the "
            "number of items and the last item.");
    CBlockView* pApple = b.Block(CLSID_GenericGenerator, "apple", POINT{60, 100},
                                 {{kPeriod, Int(1000)}, {kGeneratorString, Text("apple")}});
    CBlockView* pCount = b.Block(CLSID_GenericTimingInfo, "count", POINT{60, 220},
                                 {{kTimingType, Int(kTimingCounter)}});
    CBlockView* pMake =
        b.Block(CLSID_GenericMakeList, "make a list", POINT{180, 100}, {{kNumInputs, Int(2)}});
    CBlockView* pPear =
        b.Block(CLSID_GenericGeneratorSync, "pear", POINT{180, 220}, {{kSyncString, Text("pear")}});
    CBlockView* pAdd =
        b.Block(CLSID_GenericAddItem, "add an item", POINT{300, 100}, {{kNumInputs, Int(1)}});
    CBlockView* pSize = b.Block(CLSID_GenericGetNumItems, "how many", POINT{420, 100});
    CBlockView* pSizeText = b.Block(CLSID_GenericFromScalar, "as text", POINT{540, 100});
    CBlockView* pSizeLine = b.Block(CLSID_GenericConcatenate, "items", POINT{660, 100},
                                    {{kPrefix, Text("items in the list: ")}, {kPostfix, Text("")}});
    CBlockView* pLog =
        b.Block(CLSID_GenericStringToMessageBar, "to the message log", POINT{780, 100});
    CBlockView* pLast =
        b.Block(CLSID_GenericExtractItem, "item 2", POINT{420, 220}, {{kItemIndex, Int(2)}});
    CBlockView* pLastLine = b.Block(CLSID_GenericConcatenate, "last", POINT{540, 220},
                                    {{kPrefix, Text("last item: ")}, {kPostfix, Text("")}});
    CBlockView* pLog2 = b.Block(CLSID_GenericStringToMessageBar, "to the log too", POINT{660, 220});
    b.Link(pApple, 0, pMake, 0);
    b.Link(pApple, 0, pCount, 0);
    b.Link(pCount, 0, pMake, 1);
    b.Link(pApple, 0, pPear, 0);
    b.Link(pMake, 0, pAdd, 0);
    b.Link(pPear, 0, pAdd, 1);
    b.Link(pAdd, 0, pSize, 0);
    b.Link(pSize, 0, pSizeText, 0);
    b.Link(pSizeText, 0, pSizeLine, 0);
    b.Link(pSizeLine, 0, pLog, 0);
    b.Link(pAdd, 0, pLast, 0);
    b.Link(pLast, 0, pLastLine, 0);
    b.Link(pLastLine, 0, pLog2, 0);
}

// Records a stream of numbered texts to a file that the playback example replays.
void BuildRecording(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 620, 60},
            "Recording: saves a numbered text twice a second to recording.zadt in the working "
            "folder; run it, stop it, then open playback.ztr.");
    CBlockView* pBang =
        b.Block(CLSID_GenericPeriodicBang, "every 500 ms", POINT{60, 100}, {{kPeriod, Int(500)}});
    CBlockView* pCount = b.Block(CLSID_GenericTimingInfo, "count", POINT{180, 100},
                                 {{kTimingType, Int(kTimingCounter)}});
    CBlockView* pText = b.Block(CLSID_GenericFromScalar, "as text", POINT{300, 100});
    CBlockView* pLine = b.Block(CLSID_GenericConcatenate, "take", POINT{420, 100},
                                {{kPrefix, Text("recorded take ")}, {kPostfix, Text("")}});
    CBlockView* pSave =
        b.Block(CLSID_GenericSaveToFile, "save", POINT{540, 100},
                {{kRecordFileName, Text("recording.zadt")}, {kRecordWriteMode, Int(0)}});
    CBlockView* pLog =
        b.Block(CLSID_GenericStringToMessageBar, "to the message log", POINT{540, 220});
    b.Link(pBang, 0, pCount, 0);
    b.Link(pCount, 0, pText, 0);
    b.Link(pText, 0, pLine, 0);
    b.Link(pLine, 0, pSave, 0);
    b.Link(pLine, 0, pLog, 0);
}

// Replays the recording with its own timing, over and over.
void BuildPlayback(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 620, 60},
            "Playback: replays recording.zadt (made by recording.ztr; one comes with the "
            "examples) to the message log, with the timing it was recorded with, in a loop.");
    // Its label is what a failed start names: it tells where the file comes from.
    CBlockView* pLoad =
        b.Block(CLSID_GenericLoadFromFile, "replays what recording.ztr wrote", POINT{60, 100},
                {{kRecordFileName, Text("recording.zadt")}, {kLoop, Int(1)}});
    CBlockView* pLog =
        b.Block(CLSID_GenericStringToMessageBar, "to the message log", POINT{180, 100});
    b.Link(pLoad, 0, pLog, 0);
}

}  // namespace

const std::vector<Example>& AllExamples() {
    static const std::vector<Example> examples{
        {"hello.ztr", BuildHello},
        {"hello_counter.ztr", BuildHelloCounter},
        {"switches.ztr", BuildSwitches},
        {"strings.ztr", BuildStrings},
        {"lists.ztr", BuildLists},
        {"recording.ztr", BuildRecording},
        {"playback.ztr", BuildPlayback},
        {"math_formula.ztr", BuildMathFormula},
        {"matrices.ztr", BuildMatrices},
        {"sine.ztr", BuildSine},
        {"graph.ztr", BuildMathGraph},
        {"waves.ztr", BuildWaves},
        {"scalars.ztr", BuildScalars},
        {"doubled.ztr", BuildDoubled},
        {"vectors.ztr", BuildVectors},
        {"lowpass.ztr", BuildLowPass},
        {"loopback.ztr", BuildLoopback},
        {"analysis.ztr", BuildAnalysis},
        {"audio_file.ztr", BuildAudioFile},
        {"vst_gain.ztr", BuildVstGain},
        {"directsound.ztr", BuildDirectSound},
        {"asio.ztr", BuildAsio},
        {"spectrum.ztr", BuildSpectrum},
        {"midi_file.ztr", BuildMidiFile},
        {"harmonic.ztr", BuildHarmonic},
        {"network.ztr", BuildNetwork},
        {"serial_clock.ztr", BuildSerialClock},
        {"graphs.ztr", BuildGraphs},
        {"imaging_extras.ztr", BuildImagingExtras},
        {"video.ztr", BuildVideo},
        {"camera.ztr", BuildCamera},
        {"image_analysis.ztr", BuildImagingAnalysis},
        {"imaging_basics.ztr", BuildImagingBasics},
        {"imaging_filters.ztr", BuildImagingFilters},
        {"addons.ztr", BuildAddOns},
        {"addons_signal.ztr", BuildAddOnsSignal},
        {"freeframe.ztr", BuildFreeFrame},
        {"input.ztr", BuildInput},
        {"click_display.ztr", BuildClickDisplay},
        {"pictures.ztr", BuildPictures},
        {"movie.ztr", BuildMovie},
        {"tracking.ztr", BuildTracking},
        {"integrators.ztr", BuildIntegrators},
    };
    return examples;
}

}  // namespace ztr::examples
