/* Instructions per call of a state and a saturation row, every property against the caller's list
 * (korva_state against korva_state_of, korva_saturation against korva_saturation_of), counted by
 * callgrind, which does not depend on the machine's load:
 *
 *   cc -O2 -I build/release/c_library/include bench/asked_properties_counts.c \
 *      -L build/release/dist -lkorva -Wl,-rpath,$PWD/build/release/dist -o /tmp/asked
 *   for way in whole thermodynamic thermodynamic+curvature row row5; do for rounds in 200 400; do
 *     valgrind --tool=callgrind --callgrind-out-file=/dev/null /tmp/asked $way $rounds; done; done
 *
 * The difference of the two counts over 1200 is a call's. 1200 calls a way a 200 rounds: six states (liquid, vapour and supercritical from (T, p), liquid and two-phase
 * from (p, h), a mixture from (T, x)) 200 times over, or 1200 saturation rows from 200 K up. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "korva.h"
int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "whole";
  /* Rounds: the difference of two counts (200 and 400 rounds) is the calls' own, without the
   * process's start and the tables the library builds on its first call. */
  const int rounds = argc > 2 ? atoi(argv[2]) : 200;
  static const double states[][3] = {{KORVA_PAIR_TP, 250, 5000}, {KORVA_PAIR_TP, 350, 100}, {KORVA_PAIR_TP, 500, 3000},
                                     {KORVA_PAIR_PH, 1000, 250}, {KORVA_PAIR_PH, 100, 450}, {KORVA_PAIR_TX, 300, 0.4}};
  int thermo[26]; size_t nthermo = 0;
  for (int k = 0; k <= KORVA_PROPERTY_Gamma; ++k) thermo[nthermo++] = k;
  int curv[26]; size_t ncurv = 0;
  for (int k = 0; k < KORVA_PROPERTY_COUNT; ++k) if (k < KORVA_PROPERTY_Mu || k > KORVA_PROPERTY_Sigma) curv[ncurv++] = k;
  const int row[] = {KORVA_PROPERTY_P, KORVA_PROPERTY_T, KORVA_PROPERTY_D, KORVA_PROPERTY_H, KORVA_PROPERTY_S};
  double v[26], l[26], w[26]; double sum = 0;
  for (int r = 0; r < rounds; ++r)
    for (size_t i = 0; i < sizeof states / sizeof states[0]; ++i) {
      int pair = (int)states[i][0];
      double a = states[i][1] + r * 0.01, b = states[i][2];
      if (!strcmp(mode, "whole")) korva_state(pair, a, b, 7, v, NULL, KORVA_PROPERTY_COUNT);
      else if (!strcmp(mode, "thermodynamic")) korva_state_of(pair, a, b, 7, thermo, nthermo, v, NULL, NULL);
      else if (!strcmp(mode, "thermodynamic+curvature")) korva_state_of(pair, a, b, 7, curv, ncurv, v, NULL, NULL);
      else if (!strcmp(mode, "row")) { korva_saturation("T", 1, 200 + (r % 200) * 0.2 + i * 30, 7, l, w, NULL, NULL, KORVA_PROPERTY_COUNT); }
      else if (!strcmp(mode, "row5")) { korva_saturation_of("T", 1, 200 + (r % 200) * 0.2 + i * 30, 7, row, 5, l, w, NULL, NULL); }
      sum += v[4] + l[4];
    }
  printf("%s %g\n", mode, sum);
  return 0;
}
