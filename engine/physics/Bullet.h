#pragma once
// Bullet's headers, for engine/physics only. GCC reports a maybe-uninitialized
// plane inside btBoxShape once it inlines Bullet's own code into ours; the
// warning is about Bullet, not us.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <btBulletDynamicsCommon.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
