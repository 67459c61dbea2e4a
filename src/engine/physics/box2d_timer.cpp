// Box2D times every world step and every island with gettimeofday to fill b2World's profile,
// which nothing here reads; in a busy battle those clock reads cost more than some of the
// physics. These definitions take the place of the library's timer (the library calls its timer
// through the dynamic linker, so the program's own definitions win) and read no clock: the
// profile stays zero. The CMake file keeps this object in every link that uses the physics.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() { Reset(); }

void b2Timer::Reset() {
#if defined(__linux__) || defined(__APPLE__)
  m_start_sec = 0;
  m_start_usec = 0;
#endif
}

float b2Timer::GetMilliseconds() const { return 0.0f; }
