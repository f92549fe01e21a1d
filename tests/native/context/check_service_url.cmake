# cmake -DURL=... -DTEST_BUILD=ON|OFF -P check_service_url.cmake: the configure-time check of the service URL alone.
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/ServiceUrl.cmake)
vadivari_check_service_url("${URL}" ${TEST_BUILD})
