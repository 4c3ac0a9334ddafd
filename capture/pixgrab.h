/* The screen capture library: plain C exports.
 *
 * A colour call shrinks the primary screen by `scale` and returns one colour per
 * capture area: `areas` holds n int32, four per area (x0, y0, x1, y1 in pixels of the
 * shrunk image, x0 <= x < x1, y0 <= y < y1); the result holds (n / 4) * 3 int32 (r, g, b
 * per area, in area order). The result belongs to the library and stays valid until
 * the next colour call or releaseImg. A failed call returns the previous result when
 * it has as many areas, otherwise null. Colour calls, releaseImg and initDxgi must not
 * overlap; getScreenImgW, getScreenImgH and isDxgiSupported may be called from any
 * thread. */
#ifndef PIXGRAB_H
#define PIXGRAB_H

#include <stdbool.h>
#include <stdint.h>

#if defined(_WIN32)
#define PIXGRAB_EXPORT __declspec(dllexport)
#else
#define PIXGRAB_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

PIXGRAB_EXPORT int32_t getScreenImgW(void);
PIXGRAB_EXPORT int32_t getScreenImgH(void);
PIXGRAB_EXPORT bool isDxgiSupported(void);
PIXGRAB_EXPORT int32_t initDxgi(void);
/* Room for n elements of 8 bytes each; null for a negative n or when memory runs out.
 * Give it back with freeInt32. */
PIXGRAB_EXPORT int32_t* mallocInt32Array(int32_t n);
PIXGRAB_EXPORT void freeInt32(int32_t* p);
PIXGRAB_EXPORT int32_t* getThemColorToScaleRate(float scale, const int32_t* areas, int32_t n);
PIXGRAB_EXPORT int32_t* getThemColorToScaleRateCpu(float scale, const int32_t* areas, int32_t n);
PIXGRAB_EXPORT int32_t* getThemColorToScaleRateGpu(float scale, const int32_t* areas, int32_t n);
PIXGRAB_EXPORT void releaseImg(void);
/* One capture, shrunk or not, and discarded: non-null when it succeeded (the pointer
 * carries no image), null when it failed. */
PIXGRAB_EXPORT void* getScreenImg(void);
PIXGRAB_EXPORT void* getScreenImgToScale(void);
PIXGRAB_EXPORT void* getScreenImgToScaleRate(float scale);
PIXGRAB_EXPORT int32_t add(int32_t a, int32_t b);

#ifdef __cplusplus
}
#endif

#endif
