// A library in a plug-in folder that exports no plugMain: it is no plug-in.
extern "C" __attribute__((visibility("default"))) int NotPlugMain() {
    return 0;
}
