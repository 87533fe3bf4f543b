#pragma once

// Standard input, output and error open before anything else runs. A program
// started with one of them closed would otherwise hand that number to the
// first file or socket it opens, and write its messages into it: an X
// connection on descriptor 2 takes every warning as a request and stalls.
// Each closed one is opened on /dev/null, the usual safeguard of Unix
// programs; open ones stay as they are.
void OpenStandardDescriptors();
