# The header-only libraries (CLI11, nlohmann-json) come from the host's /usr/include, and their
# CMake packages hand out that whole folder. A cross compiler must not see the host's C library
# headers there, so the targets get a folder of their own that holds only their headers.
set(kio_host_headers ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${kio_host_headers})
foreach(package_folder CLI11:CLI nlohmann_json:nlohmann)
    string(REPLACE ":" ";" pair ${package_folder})
    list(GET pair 0 package)
    list(GET pair 1 folder)
    find_package(${package} CONFIG REQUIRED)
    get_target_property(dirs ${package}::${package} INTERFACE_INCLUDE_DIRECTORIES)
    foreach(dir IN LISTS dirs)
        if(EXISTS ${dir}/${folder} AND NOT EXISTS ${kio_host_headers}/${folder})
            file(CREATE_LINK ${dir}/${folder} ${kio_host_headers}/${folder} SYMBOLIC)
        endif()
    endforeach()
    set_target_properties(${package}::${package} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${kio_host_headers})
endforeach()
