#include "platform/gfx/fixed_function_program.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/gfx/gfx_constants.h"
#include "platform/gfx/gl_check.h"

namespace platform::gfx {

namespace {

// Lighting runs in view space. Every light term follows one formula:
//   rgb = Ca·(Ga + Σ La·att·spot) + Cd·Σ Ld·max(N·L, 0)·att·spot + Ce,  alpha = Cd.a
// Clip space: z is mapped from 0..w to GL's -w..w last, after the half-pixel
// shift (pixel centres at integers), and y is flipped so row 0 of the back buffer
// is the top row.
const char* kVertexSource = R"(
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aDiffuse;
layout(location = 3) in vec4 aSpecular;
layout(location = 4) in vec2 aTex0;
layout(location = 5) in vec2 aTex1;

uniform mat4 uWorldView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uViewportRect;
uniform ivec4 uVertexMode;
uniform ivec4 uLightMode;
uniform ivec2 uTexSource;
uniform vec4 uGlobalAmbient;
uniform vec4 uMaterialDiffuse;
uniform vec4 uMaterialAmbient;
uniform vec4 uMaterialSpecular;
uniform vec4 uMaterialEmissive;
uniform float uMaterialPower;
uniform vec4 uLightPosition[MAX_LIGHTS];
uniform vec4 uLightDirection[MAX_LIGHTS];
uniform vec4 uLightDiffuse[MAX_LIGHTS];
uniform vec4 uLightAmbient[MAX_LIGHTS];
uniform vec4 uLightSpecular[MAX_LIGHTS];
uniform vec4 uLightAttenuation[MAX_LIGHTS];
uniform vec2 uLightCone[MAX_LIGHTS];

out vec4 vDiffuse;
flat out vec4 vDiffuseFlat;
out vec4 vSpecular;
flat out vec4 vSpecularFlat;
out vec2 vTex0;
out vec2 vTex1;

vec2 texCoord(int source, vec3 P, vec3 N) {
    if (source == TEXSOURCE_SET0) return aTex0;
    if (source == TEXSOURCE_SET1) return aTex1;
    if (source == TEXSOURCE_CAMERA_NORMAL) return N.xy;
    if (source == TEXSOURCE_CAMERA_POSITION) return P.xy;
    vec3 E = normalize(-P);
    return (2.0 * dot(N, E) * N - E).xy;
}

void light(vec3 P, vec3 N, bool hasNormal, out vec4 diffuse, out vec4 specular) {
    bool colorVertex = uLightMode.y != 0 && uVertexMode.z != 0;
    vec4 Cd = colorVertex ? aDiffuse : uMaterialDiffuse;
    vec3 ambient = uGlobalAmbient.rgb;
    vec3 diffuseSum = vec3(0.0);
    vec3 specularSum = vec3(0.0);
    for (int i = 0; i < uLightMode.x; ++i) {
        int type = int(uLightPosition[i].w);
        vec3 L;
        float att = 1.0;
        if (type == LIGHT_DIRECTIONAL) {
            L = -uLightDirection[i].xyz;
        } else {
            vec3 D = uLightPosition[i].xyz - P;
            float d = length(D);
            L = d > 0.0 ? D / d : vec3(0.0, 0.0, -1.0);
            vec4 a = uLightAttenuation[i];
            if (d > uLightDirection[i].w) {
                att = 0.0;
            } else {
                float denominator = a.x + a.y * d + a.z * d * d;
                att = denominator > 0.0 ? 1.0 / denominator : 1.0;
            }
            if (type == LIGHT_SPOT) {
                float rho = dot(-L, uLightDirection[i].xyz);
                float cosInner = uLightCone[i].x;
                float cosOuter = uLightCone[i].y;
                float spot;
                if (rho > cosInner) spot = 1.0;
                else if (rho <= cosOuter) spot = 0.0;
                else spot = pow((rho - cosOuter) / (cosInner - cosOuter), a.w);
                att *= spot;
            }
        }
        ambient += uLightAmbient[i].rgb * att;
        if (hasNormal) {
            float nDotL = max(dot(N, L), 0.0);
            diffuseSum += uLightDiffuse[i].rgb * nDotL * att;
            if (uLightMode.w != 0 && nDotL > 0.0) {
                vec3 H = normalize(normalize(-P) + L);
                specularSum += uLightSpecular[i].rgb * pow(max(dot(N, H), 0.0), uMaterialPower) * att;
            }
        }
    }
    vec3 rgb = uMaterialAmbient.rgb * ambient + Cd.rgb * diffuseSum + uMaterialEmissive.rgb;
    diffuse = clamp(vec4(rgb, Cd.a), 0.0, 1.0);
    specular = vec4(clamp(uMaterialSpecular.rgb * specularSum, 0.0, 1.0), 0.0);
}

void main() {
    vec4 clip;
    vec3 P;
    vec3 N = vec3(0.0);
    bool hasNormal = uVertexMode.y != 0;
    if (uVertexMode.x != 0) {
        float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;
        vec2 ndc = vec2((aPosition.x - uViewportRect.x) * 2.0 / uViewportRect.z - 1.0,
                        1.0 - (aPosition.y - uViewportRect.y) * 2.0 / uViewportRect.w);
        clip = vec4(ndc * w, aPosition.z * w, w);
        P = aPosition.xyz;
    } else {
        vec4 viewPosition = uWorldView * vec4(aPosition.xyz, 1.0);
        P = viewPosition.xyz;
        if (hasNormal) {
            N = uNormalMatrix * aNormal;
            if (uLightMode.z != 0 && dot(N, N) > 0.0) N = normalize(N);
        }
        clip = uProjection * viewPosition;
    }
    vec4 diffuse = uVertexMode.z != 0 ? aDiffuse : vec4(1.0);
    vec4 specular = vec4(0.0);
    if (uVertexMode.w != 0 && uVertexMode.x == 0) light(P, N, hasNormal, diffuse, specular);
    vDiffuse = diffuse;
    vDiffuseFlat = diffuse;
    vSpecular = specular;
    vSpecularFlat = specular;
    vTex0 = texCoord(uTexSource.x, P, N);
    vTex1 = texCoord(uTexSource.y, P, N);

    clip.x += clip.w / uViewportRect.z;
    clip.y -= clip.w / uViewportRect.w;
    clip.y = -clip.y;
    clip.z = 2.0 * clip.z - clip.w;
    gl_Position = clip;
}
)";

const char* kFragmentSource = R"(
in vec4 vDiffuse;
flat in vec4 vDiffuseFlat;
in vec4 vSpecular;
flat in vec4 vSpecularFlat;
in vec2 vTex0;
in vec2 vTex1;

uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform ivec4 uStageColor[STAGE_COUNT];
uniform ivec2 uStageAlpha[STAGE_COUNT];
uniform ivec4 uPixelMode;
uniform float uAlphaRef;
uniform vec4 uTextureFactor;

out vec4 fragColor;

vec4 argument(int a, vec4 current, vec4 diffuse, vec4 specular, vec4 tex) {
    int select = a & TA_SELECT_MASK;
    vec4 v;
    if (select == TA_DIFFUSE) v = diffuse;
    else if (select == TA_CURRENT) v = current;
    else if (select == TA_TEXTURE) v = tex;
    else if (select == TA_TFACTOR) v = uTextureFactor;
    else if (select == TA_SPECULAR) v = specular;
    else v = vec4(0.0);
    if ((a & TA_COMPLEMENT) != 0) v = vec4(1.0) - v;
    if ((a & TA_ALPHA_REPLICATE) != 0) v = vec4(v.a);
    return v;
}

vec4 combine(int op, vec4 a1, vec4 a2, float diffuseAlpha, float textureAlpha, float currentAlpha) {
    if (op == TOP_SELECT_ARG1) return a1;
    if (op == TOP_SELECT_ARG2) return a2;
    if (op == TOP_MODULATE) return a1 * a2;
    if (op == TOP_MODULATE_2X) return clamp(2.0 * a1 * a2, 0.0, 1.0);
    if (op == TOP_MODULATE_4X) return clamp(4.0 * a1 * a2, 0.0, 1.0);
    if (op == TOP_ADD) return clamp(a1 + a2, 0.0, 1.0);
    if (op == TOP_ADD_SIGNED) return clamp(a1 + a2 - 0.5, 0.0, 1.0);
    if (op == TOP_ADD_SIGNED_2X) return clamp(2.0 * (a1 + a2 - 0.5), 0.0, 1.0);
    if (op == TOP_SUBTRACT) return clamp(a1 - a2, 0.0, 1.0);
    if (op == TOP_ADD_SMOOTH) return clamp(a1 + a2 - a1 * a2, 0.0, 1.0);
    if (op == TOP_BLEND_DIFFUSE_ALPHA) return mix(a2, a1, diffuseAlpha);
    if (op == TOP_BLEND_TEXTURE_ALPHA) return mix(a2, a1, textureAlpha);
    if (op == TOP_BLEND_FACTOR_ALPHA) return mix(a2, a1, uTextureFactor.a);
    if (op == TOP_BLEND_TEXTURE_ALPHA_PM) return clamp(a1 + a2 * (1.0 - textureAlpha), 0.0, 1.0);
    if (op == TOP_BLEND_CURRENT_ALPHA) return mix(a2, a1, currentAlpha);
    return a1 * a2;
}

vec4 stage(int s, vec4 current, vec4 diffuse, vec4 specular, vec4 tex) {
    ivec4 c = uStageColor[s];
    vec4 result;
    result.rgb = combine(c.x, argument(c.y, current, diffuse, specular, tex),
                         argument(c.z, current, diffuse, specular, tex), diffuse.a, tex.a, current.a).rgb;
    if (c.w == TOP_DISABLE) {
        result.a = current.a;
    } else {
        ivec2 a = uStageAlpha[s];
        result.a = combine(c.w, argument(a.x, current, diffuse, specular, tex),
                           argument(a.y, current, diffuse, specular, tex), diffuse.a, tex.a, current.a).a;
    }
    return result;
}

bool passes(int func, float alpha) {
    float a = floor(alpha * 255.0 + 0.5);
    if (func == CMP_NEVER) return false;
    if (func == CMP_LESS) return a < uAlphaRef;
    if (func == CMP_EQUAL) return a == uAlphaRef;
    if (func == CMP_LESS_EQUAL) return a <= uAlphaRef;
    if (func == CMP_GREATER) return a > uAlphaRef;
    if (func == CMP_NOT_EQUAL) return a != uAlphaRef;
    if (func == CMP_GREATER_EQUAL) return a >= uAlphaRef;
    return true;
}

void main() {
    vec4 diffuse = uPixelMode.y != 0 ? vDiffuseFlat : vDiffuse;
    vec4 specular = uPixelMode.y != 0 ? vSpecularFlat : vSpecular;
    vec4 current = diffuse;
    if (uPixelMode.x > 0) current = stage(0, current, diffuse, specular, texture(uTexture0, vTex0));
    if (uPixelMode.x > 1) current = stage(1, current, diffuse, specular, texture(uTexture1, vTex1));
    if (uPixelMode.z != 0) current.rgb = clamp(current.rgb + specular.rgb, 0.0, 1.0);
    if (uPixelMode.w != 0 && !passes(uPixelMode.w, current.a)) discard;
    fragColor = current;
}
)";

// The numbers the shaders compare states with, defined from the device's own
// constants, so the shaders and the states cannot drift apart.
std::string shaderConstants() {
    std::string text = "#version 330 core\n";
    auto define = [&text](const char* name, std::uint32_t value) {
        text += "#define ";
        text += name;
        text += ' ';
        text += std::to_string(value);
        text += '\n';
    };
    define("MAX_LIGHTS", kMaxLights);
    define("STAGE_COUNT", kStageCount);
    define("LIGHT_SPOT", static_cast<std::uint32_t>(LightType::Spot));
    define("LIGHT_DIRECTIONAL", static_cast<std::uint32_t>(LightType::Directional));
    define("TEXSOURCE_SET0", texsource::Set0);
    define("TEXSOURCE_SET1", texsource::Set1);
    define("TEXSOURCE_CAMERA_NORMAL", texsource::CameraNormal);
    define("TEXSOURCE_CAMERA_POSITION", texsource::CameraPosition);
    define("TA_SELECT_MASK", ta::SelectMask);
    define("TA_DIFFUSE", ta::Diffuse);
    define("TA_CURRENT", ta::Current);
    define("TA_TEXTURE", ta::Texture);
    define("TA_TFACTOR", ta::TFactor);
    define("TA_SPECULAR", ta::Specular);
    define("TA_COMPLEMENT", ta::Complement);
    define("TA_ALPHA_REPLICATE", ta::AlphaReplicate);
    define("TOP_DISABLE", top::Disable);
    define("TOP_SELECT_ARG1", top::SelectArg1);
    define("TOP_SELECT_ARG2", top::SelectArg2);
    define("TOP_MODULATE", top::Modulate);
    define("TOP_MODULATE_2X", top::Modulate2x);
    define("TOP_MODULATE_4X", top::Modulate4x);
    define("TOP_ADD", top::Add);
    define("TOP_ADD_SIGNED", top::AddSigned);
    define("TOP_ADD_SIGNED_2X", top::AddSigned2x);
    define("TOP_SUBTRACT", top::Subtract);
    define("TOP_ADD_SMOOTH", top::AddSmooth);
    define("TOP_BLEND_DIFFUSE_ALPHA", top::BlendDiffuseAlpha);
    define("TOP_BLEND_TEXTURE_ALPHA", top::BlendTextureAlpha);
    define("TOP_BLEND_FACTOR_ALPHA", top::BlendFactorAlpha);
    define("TOP_BLEND_TEXTURE_ALPHA_PM", top::BlendTextureAlphaPm);
    define("TOP_BLEND_CURRENT_ALPHA", top::BlendCurrentAlpha);
    define("CMP_NEVER", cmp::Never);
    define("CMP_LESS", cmp::Less);
    define("CMP_EQUAL", cmp::Equal);
    define("CMP_LESS_EQUAL", cmp::LessEqual);
    define("CMP_GREATER", cmp::Greater);
    define("CMP_NOT_EQUAL", cmp::NotEqual);
    define("CMP_GREATER_EQUAL", cmp::GreaterEqual);
    return text;
}

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(length > 0 ? length : 1, '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return log;
}

GLuint compile(GLenum kind, const std::string& constants, const char* source, const char* what) {
    GLuint shader = glCreateShader(kind);
    const char* parts[] = {constants.c_str(), source};
    VK_GL(glShaderSource(shader, 2, parts, nullptr));
    VK_GL(glCompileShader(shader));
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::fprintf(stderr, "The %s shader of the fixed-function program does not compile:\n%s\n", what,
                     infoLog(shader, false).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

bool FixedFunctionProgram::build() {
    const std::string constants = shaderConstants();
    GLuint vs = compile(GL_VERTEX_SHADER, constants, kVertexSource, "vertex");
    GLuint fs = compile(GL_FRAGMENT_SHADER, constants, kFragmentSource, "fragment");
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program = glCreateProgram();
    VK_GL(glAttachShader(program, vs));
    VK_GL(glAttachShader(program, fs));
    VK_GL(glLinkProgram(program));
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::fprintf(stderr, "The fixed-function program does not link:\n%s\n", infoLog(program, true).c_str());
        destroy();
        return false;
    }
    auto at = [this](const char* name) { return glGetUniformLocation(program, name); };
    worldView = at("uWorldView");
    projection = at("uProjection");
    normalMatrix = at("uNormalMatrix");
    viewportRect = at("uViewportRect");
    vertexMode = at("uVertexMode");
    lightMode = at("uLightMode");
    texSource = at("uTexSource");
    globalAmbient = at("uGlobalAmbient");
    materialDiffuse = at("uMaterialDiffuse");
    materialAmbient = at("uMaterialAmbient");
    materialSpecular = at("uMaterialSpecular");
    materialEmissive = at("uMaterialEmissive");
    materialPower = at("uMaterialPower");
    lightPosition = at("uLightPosition");
    lightDirection = at("uLightDirection");
    lightDiffuse = at("uLightDiffuse");
    lightAmbient = at("uLightAmbient");
    lightSpecular = at("uLightSpecular");
    lightAttenuation = at("uLightAttenuation");
    lightCone = at("uLightCone");
    stageColor = at("uStageColor");
    stageAlpha = at("uStageAlpha");
    pixelMode = at("uPixelMode");
    alphaRef = at("uAlphaRef");
    textureFactor = at("uTextureFactor");
    // The samplers never change units: stage 0 reads unit 0, stage 1 unit 1.
    VK_GL(glUseProgram(program));
    VK_GL(glUniform1i(at("uTexture0"), 0));
    VK_GL(glUniform1i(at("uTexture1"), 1));
    VK_GL(glUseProgram(0));
    return true;
}

void FixedFunctionProgram::destroy() {
    if (program) glDeleteProgram(program);
    program = 0;
}

}  // namespace platform::gfx
