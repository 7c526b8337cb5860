// What each kind of 64-bit ARM instruction the stamp uses costs under an emulator, for
// scripts/arm-check: nanoseconds per instruction for scalar and four-lane float arithmetic, the
// conversions and compares, and plain integer vector operations, each run in four independent
// chains. On a phone a four-lane NEON multiply costs what a scalar one does; an emulator that
// works each float lane out in software shows the four-lane one at several times the scalar, and
// that bounds what the vector forms can show there. aarch64 only (inline assembly).
#include <chrono>
#include <cstdio>

#if !defined(__aarch64__)
#error "emulated_op_costs is built for 64-bit ARM only"
#endif

namespace {

constexpr int kRounds = 2000000;

// The best of three timings of `f`, in seconds.
template <class F>
double Best(F f) {
  double best = 1e30;
  for (int round = 0; round < 3; ++round) {
    const auto start = std::chrono::steady_clock::now();
    f();
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (s < best) best = s;
  }
  return best;
}

// Eight instructions a round: the text is one instruction with %0 as the register it updates
// (and reads) and %4 as a second operand that does not change.
#define EIGHT(ins) ins(0) ins(1) ins(2) ins(3) ins(0) ins(1) ins(2) ins(3)
#define RUN(name, ins, T, init, U, other)                                           \
  {                                                                                 \
    T r0 = init, r1 = init, r2 = init, r3 = init;                                   \
    const U b = other;                                                              \
    const double t = Best([&] {                                                     \
      for (int i = 0; i < kRounds; ++i)                                             \
        asm volatile(EIGHT(ins) : "+w"(r0), "+w"(r1), "+w"(r2), "+w"(r3) : "w"(b)); \
    });                                                                             \
    std::printf("  %-36s %6.2f ns\n", name, (t - empty) / (8.0 * kRounds) * 1e9);   \
  }

typedef float F4 __attribute__((vector_size(16)));
typedef int I4 __attribute__((vector_size(16)));

#define SCALAR_FMUL(r) "fmul %s" #r ", %s" #r ", %s4\n"
#define SCALAR_FADD(r) "fadd %s" #r ", %s" #r ", %s4\n"
#define SCALAR_FCVTZS(r) "fcvtzs %s" #r ", %s4\n"
#define VECTOR_FMUL(r) "fmul %" #r ".4s, %" #r ".4s, %4.4s\n"
#define VECTOR_FADD(r) "fadd %" #r ".4s, %" #r ".4s, %4.4s\n"
#define VECTOR_SCVTF(r) "scvtf %" #r ".4s, %4.4s\n"
#define VECTOR_FCVTZS(r) "fcvtzs %" #r ".4s, %4.4s\n"
#define VECTOR_FCMGT(r) "fcmgt %" #r ".4s, %" #r ".4s, %4.4s\n"
#define VECTOR_ADD(r) "add %" #r ".4s, %" #r ".4s, %4.4s\n"
#define VECTOR_SMAX(r) "smax %" #r ".4s, %" #r ".4s, %4.4s\n"

}  // namespace

int main() {
  const double empty = Best([] {
    for (int i = 0; i < kRounds; ++i) asm volatile("");
  });
  // Values that stay normal floats (a slow path for subnormals would distort the figures).
  const F4 half = {0.5f, 0.5f, 0.5f, 0.5f}, one = {1.0f, 1.0f, 1.0f, 1.0f};
  const F4 zero = {}, big = {77.0f, 77.0f, 77.0f, 77.0f};
  const I4 seventy = {77, 77, 77, 77}, three = {3, 3, 3, 3};
  std::printf("emulated cost per instruction (four independent chains):\n");
  RUN("fmul, scalar", SCALAR_FMUL, float, 0.5f, float, 1.0f)
  RUN("fadd, scalar", SCALAR_FADD, float, 0.5f, float, 0.0f)
  RUN("fcvtzs, scalar", SCALAR_FCVTZS, float, 0.0f, float, 77.0f)
  RUN("fmul, 4 lanes", VECTOR_FMUL, F4, half, F4, one)
  RUN("fadd, 4 lanes", VECTOR_FADD, F4, half, F4, zero)
  RUN("scvtf (int to float), 4 lanes", VECTOR_SCVTF, F4, zero, I4, seventy)
  RUN("fcvtzs (float to int), 4 lanes", VECTOR_FCVTZS, I4, three, F4, big)
  RUN("fcmgt (float compare), 4 lanes", VECTOR_FCMGT, F4, half, F4, half)
  RUN("add (integer), 4 lanes", VECTOR_ADD, I4, three, I4, three)
  RUN("smax (integer), 4 lanes", VECTOR_SMAX, I4, three, I4, seventy)
  return 0;
}
