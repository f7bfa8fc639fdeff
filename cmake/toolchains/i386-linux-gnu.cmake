# The 32-bit (i386) build of the program on a 64-bit Debian machine, from Debian's multiarch
# packages: the i686 cross compiler and the :i386 libraries (Qt, SQLite, libharu, GoogleTest).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)

set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)

# Libraries and packages come from the i386 multiarch folders; programs (moc and the other Qt host
# tools) run on the build machine, which executes them natively.
set(CMAKE_FIND_ROOT_PATH /usr/lib/i386-linux-gnu /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# The program loads libharu when it starts instead of linking it.
set(LEDGORA_HPDF_RUNTIME ON CACHE BOOL "" FORCE)
