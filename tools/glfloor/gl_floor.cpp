// The least a windowed GL 3.3 program can be: a window with a depth buffer,
// one shader program and one triangle over the screen, drawn and shown for
// 30 frames. The bench runs it beside the game so that the memory the GL
// driver takes by itself is seen next to the game's own figure.
//
// Given a number of frames, it draws that many of the least a frame can
// be instead (clear, one full-screen textured quad, swap) and prints their
// mean interval as the game's frame statistics do ("frame-stats mean-ms
// X"): the speed no frame through this driver can beat.
//
//   fletcher_gl_floor WIDTH HEIGHT [FRAMES]
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

GLuint shader(GLenum type, const char* source) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    const int width = argc > 1 ? std::atoi(argv[1]) : 1280, height = argc > 2 ? std::atoi(argv[2]) : 720;
    const int timed = argc > 3 ? std::atoi(argv[3]) : 0;
    if (width <= 0 || height <= 0 || timed < 0 || SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "usage: fletcher_gl_floor WIDTH HEIGHT [FRAMES] (needs a display)\n");
        return 2;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("gl floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "fletcher_gl_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    const GLuint program = glCreateProgram();
    glAttachShader(program, shader(GL_VERTEX_SHADER, "#version 330 core\nlayout(location = 0) in vec2 p;\n"
                                                     "out vec2 uv;\n"
                                                     "void main() { uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0.5, 1.0); }\n"));
    glAttachShader(program, shader(GL_FRAGMENT_SHADER,
                                   timed ? "#version 330 core\nuniform sampler2D image;\nin vec2 uv;\nout vec4 c;\n"
                                           "void main() { c = texture(image, uv); }\n"
                                         : "#version 330 core\nuniform vec3 tint;\nin vec2 uv;\nout vec4 c;\n"
                                           "void main() { c = vec4(tint * gl_FragCoord.x / 1000.0, 1.0); }\n"));
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::fprintf(stderr, "fletcher_gl_floor: the program did not link\n");
        return 1;
    }
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const float triangle[] = {-1, -1, 3, -1, -1, 3};
    glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnable(GL_DEPTH_TEST);
    glUseProgram(program);
    if (!timed) {
        glUniform3f(glGetUniformLocation(program, "tint"), 1.0f, 0.5f, 0.2f);
        for (int frame = 0; frame < 30; ++frame) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            SDL_GL_SwapWindow(window);
        }
    } else {
        // A picture the size of the window, stretched over it as the game's
        // 3D view is copied up.
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>((i * 7) ^ (i >> 9));
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glUniform1i(glGetUniformLocation(program, "image"), 0);
        using Clock = std::chrono::steady_clock;
        constexpr int kWarm = 10;  // the first frames build the driver's code
        Clock::time_point from{};
        for (int frame = 0; frame < kWarm + timed; ++frame) {
            if (frame == kWarm) from = Clock::now();
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            SDL_GL_SwapWindow(window);
        }
        glFinish();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - from).count() / timed;
        std::fprintf(stderr, "frame-stats mean-ms %.4f\n", ms);
    }
    glFinish();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
