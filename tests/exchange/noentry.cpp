// A shared library that loads but has none of the communication library's entry points.
extern "C" int EwidorSomethingElse() {
    return 1;
}
