// The vertex stage's lighting against the fixed-function formula computed here
// on the processor:
//   rgb = Ca·(Ga + Σ La·att·spot) + Cd·Σ Ld·max(N·L, 0)·att·spot + Ce, alpha = Cd.a
// in view space, for a point, a spot and a directional light. The triangle is
// lit per vertex and its colours interpolated, so the expected pixel is the
// interpolation of the three vertex colours at the pixel's centre.
#include <cmath>

#include "gfx_fixture.h"

using namespace gfxtest;

namespace {

struct V3 {
    double x, y, z;
};
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double length(V3 a) { return std::sqrt(dot(a, a)); }
V3 normalised(V3 a) { return a * (1.0 / length(a)); }
V3 of(Vector3 v) { return {v.x, v.y, v.z}; }

struct Colour {
    double r, g, b, a;
};

// The formula, for one vertex at view-space P with normal N (already transformed).
Colour litColour(V3 P, V3 N, bool hasNormal, Colour Cd, const Material& m, Colour Ga, const Light* lights, int count) {
    Colour ambient = Ga, diffuse{0, 0, 0, 0};
    for (int i = 0; i < count; ++i) {
        const Light& l = lights[i];
        V3 L;
        double att = 1;
        if (l.type == LightType::Directional) {
            L = normalised(of(l.direction)) * -1.0;
        } else {
            V3 D = of(l.position) - P;
            const double d = length(D);
            L = D * (1.0 / d);
            att = d > l.range ? 0 : 1.0 / (l.attenuation0 + l.attenuation1 * d + l.attenuation2 * d * d);
            if (l.type == LightType::Spot) {
                const double rho = dot(L * -1.0, normalised(of(l.direction)));
                const double inner = std::cos(l.theta / 2), outer = std::cos(l.phi / 2);
                const double spot = rho > inner ? 1 : rho <= outer ? 0 : std::pow((rho - outer) / (inner - outer), l.falloff);
                att *= spot;
            }
        }
        ambient.r += l.ambient.r * att;
        ambient.g += l.ambient.g * att;
        ambient.b += l.ambient.b * att;
        if (hasNormal) {
            const double ndl = std::max(dot(N, L), 0.0);
            diffuse.r += l.diffuse.r * ndl * att;
            diffuse.g += l.diffuse.g * ndl * att;
            diffuse.b += l.diffuse.b * ndl * att;
        }
    }
    auto clamp01 = [](double v) { return std::min(1.0, std::max(0.0, v)); };
    return {clamp01(m.ambient.r * ambient.r + Cd.r * diffuse.r + m.emissive.r),
            clamp01(m.ambient.g * ambient.g + Cd.g * diffuse.g + m.emissive.g),
            clamp01(m.ambient.b * ambient.b + Cd.b * diffuse.b + m.emissive.b), clamp01(Cd.a)};
}

// Barycentric weights of the screen point (px, py) in the triangle of clip-space
// corners; pixel centres sit at integer screen coordinates.
void weightsAt(const V3* corners, int px, int py, double* w) {
    auto screen = [](V3 c) { return V3{(c.x + 1) * 32, (1 - c.y) * 32, 0}; };
    const V3 a = screen(corners[0]), b = screen(corners[1]), c = screen(corners[2]);
    const double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    w[1] = ((px - a.x) * (c.y - a.y) - (c.x - a.x) * (py - a.y)) / area;
    w[2] = ((b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y)) / area;
    w[0] = 1 - w[1] - w[2];
}

class GfxLighting : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        lightScene(*dev);
    }

    // Draws the triangle lit by `lights` with the world scaled by `scale` (the
    // projection scales back, so the triangle covers the same pixels) and checks
    // pixels against the formula; `viewShift` moves the camera along z, which moves
    // the lights but not the triangle (the world moves back).
    void check(const Light* lights, int count, float scale = 1, float viewShift = 0) {
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(dev->setLight(i, lights[i]), result::Ok);
            ASSERT_EQ(dev->lightEnable(i, true), result::Ok);
        }
        dev->setTransform(TransformType::World, multiply(scaling(scale), translation(0, 0, -viewShift * scale)));
        dev->setTransform(TransformType::View, translation(0, 0, viewShift * scale));
        dev->setTransform(TransformType::Projection, scaling(1 / scale));
        const V3 corners[3] = {{-0.9, 0.9, 0.5}, {0.9, 0.9, 0.5}, {-0.9, -0.9, 0.5}};
        const V3 normals[3] = {normalised({0, 0, -1}), normalised({0.5, 0, -1}), normalised({0, 0.6, -1})};
        NormalVertex v[3];
        Colour expected[3];
        Light viewLights[8];
        for (int i = 0; i < count; ++i) {
            viewLights[i] = lights[i];
            viewLights[i].position.z += viewShift * scale;
        }
        for (int i = 0; i < 3; ++i) {
            v[i] = {float(corners[i].x), float(corners[i].y), float(corners[i].z), float(normals[i].x),
                    float(normals[i].y), float(normals[i].z)};
            // In view space the positions are scaled and the normals shrink by the
            // inverse transpose: they are not normalised again.
            expected[i] = litColour(corners[i] * scale, normals[i] * (1 / scale), true,
                                    {material.diffuse.r, material.diffuse.g, material.diffuse.b, 1}, material,
                                    {kLitSceneAmbient / 255.0, kLitSceneAmbient / 255.0, kLitSceneAmbient / 255.0, 1}, viewLights, count);
        }
        dev->setVertexShader(NormalVertex::kFvf);
        ASSERT_EQ(dev->drawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof v[0]), result::Ok);
        dev.read();
        for (auto [px, py] : {std::pair{5, 5}, {40, 8}, {8, 40}, {20, 20}, {30, 10}}) {
            double w[3];
            weightsAt(corners, px, py, w);
            const Colour& a = expected[0];
            const Colour& b = expected[1];
            const Colour& c = expected[2];
            const Rgba want{int(std::lround(255 * (w[0] * a.r + w[1] * b.r + w[2] * c.r))),
                            int(std::lround(255 * (w[0] * a.g + w[1] * b.g + w[2] * c.g))),
                            int(std::lround(255 * (w[0] * a.b + w[1] * b.b + w[2] * c.b))), 255};
            EXPECT_TRUE(near(dev.at(px, py), want, 2)) << "pixel " << px << "," << py;
        }
    }

    const Material material = litSceneMaterial();
};

}  // namespace

TEST_F(GfxLighting, PointLight) {
    const Light l = nearPointLight();
    check(&l, 1);
}

TEST_F(GfxLighting, PointLightBeyondItsRangeOnlyLeavesTheGlobalAmbient) {
    Light l = nearPointLight();
    l.range = 0.5f;  // every corner is farther
    check(&l, 1);
}

TEST_F(GfxLighting, SpotLightWithCornersInsideTheConeInThePenumbraAndOutside) {
    Light l;
    l.type = LightType::Spot;
    l.diffuse = {0.9f, 0.9f, 1, 1};
    l.position = {-0.2f, 0.3f, -1.2f};
    l.direction = {-0.3f, 0.3f, 1};
    l.range = 100;
    l.attenuation0 = 1;
    l.theta = 0.5f;
    l.phi = 1.7f;  // corner 0 inside, corner 1 in the penumbra, corner 2 outside
    l.falloff = 1.5f;
    check(&l, 1);
}

// Every corner deep in the penumbra, 30 % and 52 % of the way in from its
// outer edge, where the falloff exponent shapes the light most.
TEST_F(GfxLighting, SpotLightDeepInItsPenumbraFollowsItsFalloff) {
    for (float falloff : {0.5f, 4.0f}) {
        SCOPED_TRACE(falloff);
        Light l;
        l.type = LightType::Spot;
        l.diffuse = {0.9f, 0.9f, 1, 1};
        l.ambient = {0.2f, 0.2f, 0.2f, 1};
        l.position = {0, 0, -1};
        l.direction = {0.1f, -0.1f, 1};
        l.range = 100;
        l.attenuation0 = 1;
        l.theta = 0.6f;
        l.phi = 2.0f;
        l.falloff = falloff;
        check(&l, 1);
    }
}

TEST_F(GfxLighting, DirectionalLightShinesWhereItTravels) {
    Light l;
    l.type = LightType::Directional;
    l.diffuse = {0.8f, 1, 0.7f, 1};
    l.direction = {0.3f, -0.4f, 1};
    check(&l, 1);
}

TEST_F(GfxLighting, LightsAddUpAndLiveInViewSpace) {
    Light lights[2] = {nearPointLight(), nearPointLight()};
    lights[1].type = LightType::Directional;
    lights[1].direction = {-0.5f, 0.2f, 1};
    lights[1].diffuse = {0.2f, 0.3f, 0.9f, 1};
    check(lights, 2, 1, 0.4f);
}

TEST_F(GfxLighting, ANormalScaledByTheWorldIsNotNormalisedAgain) {
    const Light l = nearPointLight();
    check(&l, 1, 2);  // twice the size: normals half as long, the mesh dimmer
}

TEST_F(GfxLighting, VertexColourIsTheDiffuseSourceAndNoNormalLeavesAmbientAndEmissive) {
    shineWhiteHeadOn(*dev);
    // Without normals: only the ambient and emissive terms.
    const ColorVertex v[3] = {{-1, 1, 0.5f, argb(255, 255, 255, 255)}, {3, 1, 0.5f, argb(255, 255, 255, 255)},
                              {-1, -3, 0.5f, argb(255, 255, 255, 255)}};
    dev->setVertexShader(ColorVertex::kFvf);
    dev->drawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof v[0]);
    const double ga = kLitSceneAmbient / 255.0;
    EXPECT_TRUE(near(dev.readAt(32, 32),
                     Rgba{int(std::lround(255 * (0.3 * ga + 0.05))), int(std::lround(255 * (0.4 * ga))),
                          int(std::lround(255 * (0.5 * ga + 0.1))), 255},
                     1));
    // With a normal facing the light, the vertex colour (red) is the diffuse colour.
    struct NormalColor {
        float x, y, z, nx, ny, nz;
        std::uint32_t c;
    };
    const NormalColor n[3] = {{-1, 1, 0.5f, 0, 0, -1, argb(128, 255, 0, 0)},
                              {3, 1, 0.5f, 0, 0, -1, argb(128, 255, 0, 0)},
                              {-1, -3, 0.5f, 0, 0, -1, argb(128, 255, 0, 0)}};
    dev->setVertexShader(fvf::Xyz | fvf::Normal | fvf::Diffuse);
    dev->drawPrimitiveUP(PrimitiveType::TriangleList, 1, n, sizeof n[0]);
    EXPECT_TRUE(near(dev.readAt(32, 32),
                     Rgba{255, int(std::lround(255 * (0.4 * ga))), int(std::lround(255 * (0.5 * ga + 0.1))), 255}, 1));
}

TEST_F(GfxLighting, LightingOffTakesTheVertexColourOrWhite) {
    dev->setRenderState(RenderState::Lighting, 0);
    fillScreen(*dev, argb(255, 12, 34, 56));
    EXPECT_EQ(dev.readAt(32, 32), (Rgba{12, 34, 56, 255}));
    const NormalVertex v[3] = {{-1, 1, 0.5f, 0, 0, -1}, {3, 1, 0.5f, 0, 0, -1}, {-1, -3, 0.5f, 0, 0, -1}};
    dev->setVertexShader(NormalVertex::kFvf);
    dev->drawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof v[0]);
    EXPECT_EQ(dev.readAt(32, 32), (Rgba{255, 255, 255, 255}));
}

TEST_F(GfxLighting, LightsSwitchedOffNoLongerLight) {
    const Light l = nearPointLight();
    dev->setLight(3, l);
    dev->lightEnable(3, true);
    dev->lightEnable(3, false);
    const NormalVertex v[3] = {{-1, 1, 0.5f, 0, 0, -1}, {3, 1, 0.5f, 0, 0, -1}, {-1, -3, 0.5f, 0, 0, -1}};
    dev->setVertexShader(NormalVertex::kFvf);
    dev->drawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof v[0]);
    const double ga = kLitSceneAmbient / 255.0;
    EXPECT_TRUE(near(dev.readAt(32, 32),
                     Rgba{int(std::lround(255 * (0.3 * ga + 0.05))), int(std::lround(255 * (0.4 * ga))),
                          int(std::lround(255 * (0.5 * ga + 0.1))), 255},
                     1));
}
