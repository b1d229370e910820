# Preloaded with `cmake -C` by the test scripts: the announcement service of a test build is a
# server the tests start on this machine, so no test talks to any other address.
set (MORVELTA_SERVICE_BASE_URL "http://127.0.0.1:18431" CACHE STRING "HTTPS base address of the announcement service, no trailing slash" FORCE)
