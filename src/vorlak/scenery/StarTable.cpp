/*
 * Builds the sky's table of unit directions and grey values on first use and hands out a view of
 * it afterwards. Fixed bright points come first, then catalogue stars and generated field stars
 * sorted together from bright to faint, and one fixed faintest point closes the list. Magnitudes
 * become greys and sky coordinates become vectors in the same equatorial frame for both kinds of
 * star. The field generator starts from a constant, so every run produces the same sky.
 */
#include "vorlak/scenery/StarTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace vorlak {

namespace {

/// A star as a catalogue gives it.
struct CatalogueStar {
    // Counted from 0 to 24, one hour being 15 degrees.
    float rightAscensionHours;
    float declinationDegrees;
    // Runs backwards: the smaller the number, the brighter the star, and the brightest entries are
    // near zero or below it.
    float magnitude;
};

// The four brightest points and the faintest one stand as exact directions.
constexpr std::array kLeadingStars{
    StarPoint{1.0f, {-0.1875f, 0.9392f, -0.2876f}},
    StarPoint{1.0f, {-0.0632f, 0.6029f, -0.7953f}},
    StarPoint{1.0f, {-0.7838f, -0.527f, 0.3286f}},
    StarPoint{1.0f, {0.1872f, 0.7301f, 0.6572f}},
};
// Its grey equals kFaintGrey, the lower limit of greyOf, so no computed star can be darker and the
// table may safely end with it.
constexpr StarPoint kFaintestStar{0.37f, {0.1797f, -0.1241f, -0.9759f}};

// clang-format off
constexpr CatalogueStar kCatalogue[] = {
    {14.660f, -60.83f, -0.27f}, {18.616f, 38.78f, 0.03f}, {5.242f, -8.20f, 0.13f}, {7.655f, 5.22f, 0.34f},
    {1.629f, -57.24f, 0.46f}, {5.919f, 7.41f, 0.50f}, {14.064f, -60.37f, 0.61f}, {19.846f, 8.87f, 0.76f},
    {12.443f, -63.10f, 0.77f}, {4.599f, 16.51f, 0.86f}, {16.490f, -26.43f, 0.96f}, {13.420f, -11.16f, 0.97f},
    {7.755f, 28.03f, 1.14f}, {22.961f, -29.62f, 1.16f}, {20.690f, 45.28f, 1.25f}, {12.795f, -59.69f, 1.25f},
    {10.140f, 11.97f, 1.35f}, {6.977f, -28.97f, 1.50f}, {7.577f, 31.89f, 1.58f}, {17.560f, -37.10f, 1.62f},
    {12.519f, -57.11f, 1.63f}, {5.419f, 6.35f, 1.64f}, {5.438f, 28.61f, 1.65f}, {9.220f, -69.72f, 1.67f},
    {5.604f, -1.20f, 1.69f}, {22.137f, -46.96f, 1.73f}, {5.679f, -1.94f, 1.74f}, {12.900f, 55.96f, 1.77f},
    {3.405f, 49.86f, 1.79f}, {11.062f, 61.75f, 1.79f}, {8.159f, -47.34f, 1.83f}, {7.140f, -26.39f, 1.84f},
    {18.403f, -34.38f, 1.85f}, {8.375f, -59.51f, 1.86f}, {13.792f, 49.31f, 1.86f}, {17.622f, -43.00f, 1.87f},
    {5.992f, 44.95f, 1.90f}, {16.811f, -69.03f, 1.91f}, {6.629f, 16.40f, 1.93f}, {20.427f, -56.74f, 1.94f},
    {8.745f, -54.71f, 1.95f}, {2.530f, 89.26f, 1.98f}, {6.378f, -17.96f, 1.98f}, {9.460f, -8.66f, 1.98f},
    {2.120f, 23.46f, 2.00f}, {10.333f, 19.84f, 2.01f}, {0.727f, -17.99f, 2.04f}, {18.921f, -26.30f, 2.05f},
    {14.111f, -36.37f, 2.06f}, {0.140f, 29.09f, 2.06f}, {1.162f, 35.62f, 2.07f}, {5.796f, -9.67f, 2.07f},
    {14.845f, 74.16f, 2.08f}, {17.582f, 12.56f, 2.08f}, {3.136f, 40.96f, 2.09f}, {2.065f, 42.33f, 2.10f},
    {11.818f, 14.57f, 2.13f}, {22.711f, -46.88f, 2.15f}, {12.692f, -48.96f, 2.17f}, {8.060f, -40.00f, 2.21f},
    {9.285f, -59.28f, 2.21f}, {15.578f, 26.71f, 2.22f}, {9.133f, -43.43f, 2.23f}, {13.399f, 54.93f, 2.23f},
    {20.370f, 40.26f, 2.23f}, {0.675f, 56.54f, 2.24f}, {17.943f, 51.49f, 2.24f}, {5.533f, -0.30f, 2.25f},
    {0.153f, 59.15f, 2.28f}, {16.006f, -22.62f, 2.29f}, {16.836f, -34.29f, 2.29f}, {13.665f, -53.47f, 2.30f},
    {14.699f, -47.39f, 2.30f}, {14.592f, -42.16f, 2.31f}, {11.031f, 56.38f, 2.37f}, {14.750f, 27.07f, 2.37f},
    {21.736f, 9.88f, 2.39f}, {0.438f, -42.31f, 2.40f}, {17.708f, -39.03f, 2.41f}, {23.063f, 28.08f, 2.42f},
    {17.173f, -15.72f, 2.43f}, {11.897f, 53.69f, 2.44f}, {7.402f, -29.30f, 2.45f}, {9.368f, -55.01f, 2.47f},
    {0.945f, 60.72f, 2.47f}, {23.079f, 15.21f, 2.48f}, {20.770f, 33.97f, 2.48f}, {21.310f, 62.59f, 2.51f},
    {12.139f, -50.72f, 2.52f}, {3.038f, 4.09f, 2.54f}, {13.926f, -47.29f, 2.55f}, {16.090f, -19.81f, 2.56f},
    {11.235f, 20.52f, 2.56f}, {16.619f, -10.57f, 2.56f}, {5.546f, -17.82f, 2.58f}, {12.263f, -17.54f, 2.59f},
    {19.044f, -29.88f, 2.60f}, {15.283f, -9.38f, 2.61f}, {5.995f, 37.21f, 2.62f}, {15.738f, 6.43f, 2.63f},
    {1.911f, 20.81f, 2.64f}, {12.573f, -23.40f, 2.65f}, {5.661f, -34.07f, 2.65f}, {1.430f, 60.24f, 2.68f},
    {13.911f, 18.40f, 2.68f}, {14.976f, -43.13f, 2.68f}, {4.950f, 33.17f, 2.69f}, {12.620f, -69.14f, 2.69f},
    {10.779f, -49.42f, 2.69f}, {17.513f, -37.30f, 2.70f}, {7.286f, -37.10f, 2.70f}, {19.771f, 10.61f, 2.72f},
    {18.350f, -29.83f, 2.72f}, {16.400f, 61.51f, 2.73f}, {16.239f, -3.69f, 2.74f}, {12.694f, -1.45f, 2.74f},
    {14.848f, -16.04f, 2.75f}, {13.343f, -36.71f, 2.75f}, {10.716f, -64.39f, 2.76f}, {16.504f, 21.49f, 2.77f},
    {17.725f, 4.57f, 2.77f}, {5.590f, -5.91f, 2.77f}, {17.244f, 14.39f, 2.78f}, {15.586f, -41.17f, 2.78f},
    {12.252f, -58.75f, 2.79f}, {5.131f, -5.09f, 2.79f}, {17.507f, 52.30f, 2.79f}, {0.429f, -77.25f, 2.80f},
    {16.688f, 31.60f, 2.81f}, {8.126f, -24.30f, 2.81f}, {18.466f, -25.42f, 2.82f}, {16.598f, -28.22f, 2.82f},
    {13.036f, 10.96f, 2.83f}, {0.220f, 15.18f, 2.83f}, {17.531f, -49.88f, 2.84f}, {5.471f, -20.76f, 2.84f},
    {21.784f, -16.13f, 2.85f}, {15.919f, -63.43f, 2.85f}, {17.422f, -55.53f, 2.85f}, {3.902f, 31.88f, 2.85f},
    {22.308f, -60.26f, 2.86f}, {1.980f, -61.57f, 2.86f}, {15.315f, -68.68f, 2.87f}, {19.750f, 45.13f, 2.87f},
    {3.791f, 24.11f, 2.87f}, {2.971f, -40.30f, 2.88f}, {6.383f, 22.51f, 2.88f}, {19.163f, -21.02f, 2.88f},
    {3.964f, 40.01f, 2.88f}, {12.934f, 38.32f, 2.89f}, {7.453f, 8.29f, 2.89f}, {15.981f, -26.11f, 2.89f},
    {21.526f, -5.57f, 2.90f}, {16.353f, -25.59f, 2.90f}, {3.080f, 53.51f, 2.91f}, {6.832f, -50.61f, 2.93f},
    {22.717f, 30.22f, 2.94f}, {12.498f, -16.52f, 2.94f}, {22.097f, -0.32f, 2.95f}, {3.967f, -13.51f, 2.95f},
    {9.785f, -65.07f, 2.97f}, {9.764f, 23.77f, 2.98f}, {6.732f, 25.13f, 2.98f}, {18.097f, -30.42f, 2.99f},
    {17.793f, -40.13f, 2.99f}, {19.090f, 13.86f, 2.99f}, {2.159f, 34.99f, 3.00f}, {5.627f, 21.14f, 3.00f},
    {16.864f, -38.05f, 3.00f}, {12.169f, -22.62f, 3.00f}, {13.315f, -23.17f, 3.00f}, {11.161f, 44.50f, 3.01f},
    {3.715f, 47.79f, 3.01f}, {21.899f, -37.36f, 3.01f}, {6.338f, -30.06f, 3.02f}, {7.050f, -23.83f, 3.02f},
    {14.535f, 38.31f, 3.03f}, {13.826f, -42.47f, 3.04f}, {19.512f, 27.96f, 3.05f}, {15.345f, 71.83f, 3.05f},
    {12.771f, -68.11f, 3.05f}, {10.372f, 41.50f, 3.06f}, {19.209f, 67.66f, 3.07f}, {20.350f, -14.78f, 3.08f},
    {5.849f, -35.77f, 3.12f}, {20.626f, -47.29f, 3.11f}, {8.923f, 5.95f, 3.11f}, {10.827f, -16.19f, 3.11f},
    {18.293f, -36.76f, 3.11f}, {16.977f, -55.99f, 3.13f}, {14.986f, -42.10f, 3.13f}, {9.351f, 34.39f, 3.14f},
    {8.987f, 48.04f, 3.14f}, {17.250f, 24.84f, 3.14f}, {17.251f, 36.81f, 3.16f}, {9.548f, 51.68f, 3.17f},
    {17.146f, 65.71f, 3.17f}, {18.761f, -26.99f, 3.17f}, {6.629f, -43.20f, 3.17f}, {4.830f, 6.96f, 3.19f},
    {14.708f, -64.98f, 3.19f}, {16.961f, 9.38f, 3.20f}, {23.655f, 77.63f, 3.21f}, {21.216f, 30.23f, 3.21f},
    {15.356f, -40.65f, 3.22f}, {21.478f, 70.56f, 3.23f}, {18.982f, 32.69f, 3.24f}, {3.787f, -74.24f, 3.24f},
    {16.305f, -4.69f, 3.24f}, {20.188f, -0.82f, 3.26f}, {18.355f, -2.90f, 3.26f}, {22.911f, -15.82f, 3.27f},
    {4.567f, -55.04f, 3.27f}, {6.803f, -61.94f, 3.27f}, {0.655f, 30.86f, 3.27f}, {17.367f, -25.00f, 3.27f},
    {6.248f, 22.51f, 3.28f}, {15.416f, 58.97f, 3.29f}, {15.068f, -25.28f, 3.29f}, {10.533f, -61.69f, 3.30f},
    {12.257f, 57.03f, 3.31f}, {1.101f, -46.72f, 3.31f}, {10.229f, -70.04f, 3.32f}, {19.116f, -27.67f, 3.32f},
    {11.237f, 15.43f, 3.33f}, {17.984f, -9.77f, 3.33f}, {8.504f, 60.72f, 3.35f}, {4.240f, -62.47f, 3.35f},
    {6.755f, 12.90f, 3.36f}, {5.408f, -2.40f, 3.36f}, {19.425f, 3.11f, 3.36f}, {13.578f, -0.60f, 3.37f},
    {15.378f, -44.69f, 3.37f}, {12.927f, 3.40f, 3.38f}, {1.907f, 63.67f, 3.38f}, {5.585f, 9.93f, 3.39f},
    {22.691f, 10.83f, 3.40f}, {1.885f, 29.58f, 3.41f}, {1.473f, -43.32f, 3.41f}, {13.825f, -41.69f, 3.41f},
    {17.774f, 27.72f, 3.42f}, {20.749f, -66.20f, 3.42f}, {19.104f, -4.88f, 3.43f}, {10.278f, 23.42f, 3.44f},
    {1.143f, -10.18f, 3.45f}, {18.835f, 33.36f, 3.45f}, {2.722f, 3.24f, 3.47f}, {4.011f, 12.49f, 3.47f},
    {19.979f, 19.49f, 3.47f}, {7.028f, -27.93f, 3.47f}, {15.258f, 33.31f, 3.47f}, {7.946f, -52.98f, 3.47f},
    {11.308f, 33.09f, 3.48f}, {22.833f, 24.60f, 3.48f}, {10.122f, 16.76f, 3.49f}, {1.734f, -15.94f, 3.50f},
    {15.032f, 40.39f, 3.50f}, {8.275f, 9.19f, 3.52f}, {7.335f, 21.98f, 3.53f}, {4.477f, 19.18f, 3.53f},
    {16.715f, 38.92f, 3.53f}, {22.170f, 6.20f, 3.53f}, {17.627f, -15.40f, 3.54f}, {3.721f, -9.76f, 3.54f},
    {20.145f, -66.18f, 3.56f}, {0.324f, -8.82f, 3.56f}, {20.300f, -12.54f, 3.57f}, {14.530f, 30.37f, 3.57f},
    {1.400f, -8.18f, 3.60f}, {11.845f, 1.76f, 3.61f}, {1.525f, 15.35f, 3.62f}, {14.073f, 64.38f, 3.65f},
    {4.330f, 15.63f, 3.65f}, {22.481f, -0.02f, 3.65f}, {3.549f, -9.46f, 3.73f}, {2.845f, 55.90f, 3.76f},
    {22.522f, 50.28f, 3.77f}, {2.034f, 2.76f, 3.82f}, {5.788f, -51.07f, 3.86f}, {9.879f, 26.01f, 3.88f},
    {3.983f, 35.79f, 4.04f}, {11.0f, -18.3f, 4.08f},
};
// clang-format on

constexpr float kBrightMagnitude = 0.1f;
// Lower end of the brightness scale and also the upper bound of the field stars' magnitudes;
// changing it shifts the grey of nearly every star.
constexpr float kFaintMagnitude = 4.6f;
// The leading stars carry the same value, so no catalogue star can outshine them.
constexpr float kBrightGrey = 1.0f;
// Faint stars stop here instead of fading to black.
constexpr float kFaintGrey = 0.37f;

// A straight line between the two ends: magnitude 2.35 lies halfway, f is 0.5, and the grey is 1 -
// 0.5 * 0.63 = 0.685.
float greyOf(float magnitude) {
    const float f = (magnitude - kBrightMagnitude) / (kFaintMagnitude - kBrightMagnitude);
    // Magnitudes outside the scale would leave the grey range: -0.27 gives about 1.05 and is cut
    // to 1.
    return std::clamp(kBrightGrey - f * (kBrightGrey - kFaintGrey), kFaintGrey, kBrightGrey);
}

// The x axis points to right ascension 0 on the celestial equator and z to the north celestial
// pole. So 6 hours and 0 degrees give (0, 1, 0), and a declination of 90 gives (0, 0, 1), apart
// from rounding.
std::array<float, 3> directionOf(float rightAscensionHours, float declinationDegrees) {
    const double ra = rightAscensionHours * (std::numbers::pi / 12.0);
    const double dec = declinationDegrees * (std::numbers::pi / 180.0);
    return {static_cast<float>(std::cos(dec) * std::cos(ra)),
            static_cast<float>(std::cos(dec) * std::sin(ra)), static_cast<float>(std::sin(dec))};
}

/// A generator of its own, so the sky is the same whatever the game's generator was seeded with.
class FieldGenerator {
public:
    /// Uniform in [0, 1).
    double next() {
        // A linear congruential step modulo 2^64; the wrap-around of the unsigned type is part of
        // the method, so the state must stay an unsigned 64-bit value.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // Keeps the upper 53 bits, as many as a double holds exactly, and divides by 2^53, so the
        // largest result stays just below 1. The dropped low bits are the least random ones of
        // such a generator.
        return static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0);
    }

private:
    // Another start value would move every field star.
    std::uint64_t state = 0x5eed5a7e11a5ull;
};

/// Faint stars crowd towards the galactic equator: a uniform point whose galactic latitude is
/// squeezed for most of them. The galactic pole stands at RA 12h 51m, Dec +27.1.
std::array<float, 3> fieldDirection(FieldGenerator& random) {
    // Each star takes three draws, in separate statements that fix their order. Adding, removing
    // or swapping a draw changes this star and all those after it.
    const double longitude = 2.0 * std::numbers::pi * random.next();
    // Drawing the sine rather than the angle spreads points evenly over the sphere; an even angle
    // would crowd them at the poles.
    double sinLatitude = 2.0 * random.next() - 1.0;
    // Six in ten stars are pulled in: a sine of 0.8, about 53 degrees, becomes 0.2, about 12
    // degrees.
    if (random.next() < 0.6) sinLatitude *= 0.25;
    // Taken after the squeeze, so the vector still has length 1. The sine never exceeds 1 in size,
    // which keeps the root real.
    const double cosLatitude = std::sqrt(1.0 - sinLatitude * sinLatitude);
    const std::array<double, 3> galactic{cosLatitude * std::cos(longitude), cosLatitude * std::sin(longitude),
                                         sinLatitude};

    const auto pole = directionOf(12.857f, 27.13f);
    // Any two unit vectors at right angles to the pole finish the galactic frame.
    const std::array<double, 3> p{pole[0], pole[1], pole[2]};
    // At right angles to the pole, since -p1 * p0 + p0 * p1 is 0, and lying in the equatorial
    // plane.
    std::array<double, 3> a{-p[1], p[0], 0.0};
    // Would be zero for a pole on the z axis and break the division below; for this pole it is
    // about 0.89.
    const double aLength = std::hypot(a[0], a[1]);
    a = {a[0] / aLength, a[1] / aLength, 0.0};
    // The cross product of p and a, already of length 1 because both are unit vectors at right
    // angles.
    const std::array<double, 3> b{p[1] * a[2] - p[2] * a[1], p[2] * a[0] - p[0] * a[2],
                                  p[0] * a[1] - p[1] * a[0]};
    std::array<float, 3> direction{};
    // Weights the three axes with the galactic coordinates, which turns the point into the
    // equatorial frame without changing its length. Longitude 0 falls on a, an arbitrary choice
    // that an even longitude hides.
    for (int i = 0; i < 3; ++i)
        direction[static_cast<std::size_t>(i)] = static_cast<float>(
            galactic[0] * a[static_cast<std::size_t>(i)] + galactic[1] * b[static_cast<std::size_t>(i)] +
            galactic[2] * p[static_cast<std::size_t>(i)]);
    return direction;
}

// The parts add up to kStarCount: leading stars, catalogue, field stars and the one faintest
// point, for which the field count leaves room.
std::vector<StarPoint> makeStars() {
    std::vector<StarPoint> stars(kLeadingStars.begin(), kLeadingStars.end());
    std::vector<StarPoint> catalogue;
    for (const auto& star : kCatalogue)
        catalogue.push_back(
            {greyOf(star.magnitude), directionOf(star.rightAscensionHours, star.declinationDegrees)});

    // The field stars fill the magnitudes between the catalogue's faintest and the faintest of all.
    const int fieldCount = kStarCount - static_cast<int>(stars.size() + catalogue.size()) - 1;
    FieldGenerator random;
    // A count of zero or less adds no field star, and the division by fieldCount + 1 is then never
    // reached.
    for (int i = 0; i < fieldCount; ++i) {
        // Steps evenly through the open range from 3.6 to 4.6: nine stars would get 3.7, 3.8 and
        // so on up to 4.5. The range overlaps the faint end of the catalogue, which reaches 4.08,
        // so the two groups have to be sorted together.
        const float magnitude =
            3.6f + (kFaintMagnitude - 3.6f) * static_cast<float>(i + 1) / static_cast<float>(fieldCount + 1);
        catalogue.push_back({greyOf(magnitude), fieldDirection(random)});
    }
    // Being stable, the sort leaves equal greys in the order they were added. The catalogue's
    // -0.27 and 0.03, both cut to 1, keep their places, and the result doesn't depend on the
    // library's sorting method.
    std::stable_sort(catalogue.begin(), catalogue.end(),
                     [](const StarPoint& a, const StarPoint& b) { return a.grey > b.grey; });
    // The leading stars stay out of the sort and so keep positions 0 to 3.
    stars.insert(stars.end(), catalogue.begin(), catalogue.end());
    stars.push_back(kFaintestStar);
    return stars;
}

} // namespace

// The local static is built at the first call, and the language guards that step against
// concurrent callers. The vector is never changed afterwards, so the returned span stays valid
// until static objects are destroyed at exit.
std::span<const StarPoint> starTable() {
    static const std::vector<StarPoint> stars = makeStars();
    return stars;
}

} // namespace vorlak
