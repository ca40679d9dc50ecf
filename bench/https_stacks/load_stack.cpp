// The cost of loading a shared library and initialising it, as the first request pays it:
// dlopen of the named library (with everything it pulls in), then its init function when
// one is named. Usage: load_stack LIBRARY [INIT_FUNCTION [ARGUMENT]]
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s LIBRARY [INIT_FUNCTION [ARGUMENT]]\n", argv[0]);
    return 2;
  }
  void* handle = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  if (argc >= 3) {
    long (*init)(long, void*) = reinterpret_cast<long (*)(long, void*)>(dlsym(handle, argv[2]));
    if (init == nullptr) {
      fprintf(stderr, "%s\n", dlerror());
      return 1;
    }
    init(argc >= 4 ? strtol(argv[3], nullptr, 0) : 0, nullptr);
  }
  return 0;
}
