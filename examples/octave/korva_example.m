% libkorva from Octave (or MATLAB): the heat capacity along the 10 bar
% isobar through the liquid, the boiling range and the vapour, in one call
% on every core; NaN where a property has no number, with the reason.
% Run with the MEX file korva on the path (README: Octave and MATLAB).
units = 1;                                      % degC, bar, kJ/kg
h = linspace(150, 450, 7)';
[cp, outcomes] = korva('Cp', 'PH', 10, h, units, 0);
T = korva('T', 'PH', 10, h, units, 0);
printf('libkorva %s\n%10s %10s %12s\n', korva('version'), 'h kJ/kg', 'T degC', 'cp kJ/(kg K)');
for i = 1:numel(h)
  if outcomes(i) <= 1
    printf('%10.1f %10.3f %12.6f\n', h(i), T(i), cp(i));
  else
    printf('%10.1f %10.3f  %s\n', h(i), T(i), korva('outcome', outcomes(i)));
  end
end
% The density's slope at constant h along the same isobar, for a model's mass
% balance; the reasons say why an element has no number.
[drho_dp, outcomes, reasons] = korva('derivative', 'PH', 10, h, 'DPH', units);
printf('%10s %22s\n', 'h kJ/kg', '(drho/dp)_h (kg/m3)/bar');
for i = 1:numel(h)
  if outcomes(i) <= 1
    printf('%10.1f %22.6f\n', h(i), drho_dp(i));
  else
    printf('%10.1f  %s\n', h(i), reasons{i});
  end
end
