// The components of the table whose blocks are not written yet, each kept at its place in the
// table. A block that is written replaces its line here by its own entry.
#include "sound_clsids.h"
#include "zontara/sdk/component_table.h"

ZTR_PENDING_COMPONENT(SoundBinaryOp, &CLSID_SoundBinaryOp, "BinaryOp", "Kelvora", "2.2",
                      "Sound.Operations");
ZTR_PENDING_COMPONENT(SoundBufferDescription, &CLSID_SoundBufferDescription, "BufferDescription",
                      "QARN_KELVORA", "2.2", "Sound.Conversions");
ZTR_PENDING_COMPONENT(SoundBufferSizeMultiplier, &CLSID_SoundBufferSizeMultiplier,
                      "BufferSizeMultiplier", "Kelvora", "2.2", "Sound.Conversions");
ZTR_PENDING_COMPONENT(SoundChannelsMixer, &CLSID_SoundChannelsMixer, "ChannelsMixer", "Kelvora",
                      "2.2", "Sound.Operations");
ZTR_PENDING_COMPONENT(SoundComposeChannels, &CLSID_SoundComposeChannels, "ComposeChannels",
                      "Kelvora", "2.2", "Sound.Conversions");
ZTR_PENDING_COMPONENT(SoundConvertFromMatrix, &CLSID_SoundConvertFromMatrix, "ConvertFromMatrix",
                      "QARN_KELVORA", "2.2.1", "Sound.Conversions");
ZTR_PENDING_COMPONENT(SoundConvertFromMatrixEx, &CLSID_SoundConvertFromMatrixEx,
                      "ConvertFromMatrixEx", "QARN_KELVORA", "2.2.1", "Sound.Conversions");
ZTR_PENDING_COMPONENT(SoundConvertToMatrix, &CLSID_SoundConvertToMatrix, "ConvertToMatrix",
                      "QARN_KELVORA", "2.2.1", "Sound.Conversions");
ZTR_PENDING_COMPONENT(SoundExtractChannel, &CLSID_SoundExtractChannel, "ExtractChannel", "Kelvora",
                      "2.2", "Sound.Conversions");
ZTR_PENDING_COMPONENT(SoundFrameFeatures, &CLSID_SoundFrameFeatures, "FrameFeatures", "Kelvora",
                      "2.2", "Sound.Operations");
ZTR_PENDING_COMPONENT(SoundPhaseLock, &CLSID_SoundPhaseLock, "PhaseLock", "Kelvora", "2.2",
                      "Sound.Operations");
ZTR_PENDING_COMPONENT(SoundSampleLevelDelay, &CLSID_SoundSampleLevelDelay, "SampleLevelDelay",
                      "Kelvora", "2.2", "Sound.Operations");
ZTR_PENDING_COMPONENT(SoundSamplesExtractor, &CLSID_SoundSamplesExtractor, "SamplesExtractor",
                      "Kelvora", "2.2", "Sound.Operations");
ZTR_PENDING_COMPONENT(SoundSynchronize, &CLSID_SoundSynchronize, "Synchronize", "Kelvora", "2.2",
                      "Sound.Operations");
ZTR_PENDING_COMPONENT(SoundUnaryOp, &CLSID_SoundUnaryOp, "UnaryOp", "Kelvora", "2.2",
                      "Sound.Operations");
ZTR_PENDING_COMPONENT(SoundFixedBufferWaveInput, &CLSID_SoundFixedBufferWaveInput,
                      "FixedBufferWaveInput", "Kelvora", "1.0", "Sound.Input;Input.Sound");
ZTR_PENDING_COMPONENT(SoundFixedBufferWaveOutput, &CLSID_SoundFixedBufferWaveOutput,
                      "FixedBufferWaveOutput", "Kelvora", "1.0", "Sound.Output;Output.Sound");
