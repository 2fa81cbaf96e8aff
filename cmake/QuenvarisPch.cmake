# Precompiled Qt headers: parsing Qt takes most of a translation unit's compile time. Each
# target gets its own precompiled header (one build of it per target and configuration), built
# with that target's flags; ccache caches it and the files that use it (see test.sh).
option(QUENVARIS_PCH "Precompile the Qt headers of the libraries and tests" ON)

set(QUENVARIS_PCH_CORE <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QList>
    <QtCore/QHash> <QtCore/QVariant> <QtCore/QMetaObject> <vector> <functional> <memory>)
set(QUENVARIS_PCH_WIDGETS <QtGui/QPainter> <QtWidgets/QWidget>)

# quenvaris_qt_pch(<target> [WIDGETS] [HEADERS h...])
function(quenvaris_qt_pch target)
    cmake_parse_arguments(P "WIDGETS" "" "HEADERS" ${ARGN})
    if(NOT QUENVARIS_PCH)
        return()
    endif()
    set(headers ${P_HEADERS} ${QUENVARIS_PCH_CORE})
    if(P_WIDGETS)
        list(APPEND headers ${QUENVARIS_PCH_WIDGETS})
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
