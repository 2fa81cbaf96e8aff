# libFuzzer target of the journal reader (clang only):
#   cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DQUENVARIS_TESTS=OFF \
#         -DQUENVARIS_FUZZ=ON && cmake --build build/fuzz --target journal_fuzzer
#   build/fuzz/bin/journal_fuzzer tests/fuzz/corpus/journal
set(fuzz_dir ${CMAKE_SOURCE_DIR}/tests/fuzz)
add_executable(journal_fuzzer ${fuzz_dir}/fuzzer/journal_fuzzer.cpp ${fuzz_dir}/JournalFuzzInput.cpp
    ${fuzz_dir}/JournalFuzzInput.h)
target_include_directories(journal_fuzzer PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(journal_fuzzer PRIVATE quenvaris_text)
target_link_options(journal_fuzzer PRIVATE -fsanitize=fuzzer)
