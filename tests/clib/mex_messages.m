% The MEX file's refusals as Octave shows them: Octave puts the function's
% name before the text, so each names korva once, and says what to pass. An
% unknown name is refused with the sentence C's korva_reason gives, for an
% array and an empty one too.
function mex_messages()
  % C's sentence names the list's pairs: matched by its form, so that a new
  % pair needs no edit here.
  unknown_pair = {'^korva: unknown input pair ''TT'': use one of ([A-Z]{2}, )+the two inputs in either order$'};
  cases = {
    {'Cp', 'PH', 'x', 250, 1},        'korva: a must be a real double array (not char)';
    {'Cp', 'PH', 10, int8(5), 1},     'korva: b must be a real double array (not int8)';
    {'Cp', 'PH', 10, 250, [1 2]},     'korva: units must be one number, a code';
    {'Cp', 'PH', 10, 250, 1, 'all'},  'korva: threads must be one number, a code';
    {'Cp', 'PH', [1 2], [1 2 3], 1},  'korva: a and b must have the same number of elements, or one of them be a scalar';
    {'Cp', 3, 10, 250, 1},            'korva: the property and the pair are texts: korva(''Cp'', ''PH'', p, h, units)';
    {'Cp', 'PH', 10},                 'korva: use korva(property, pair, a, b, units) or korva(property, pair, a, b, units, threads)';
    {'outcome', 'x'},                 'korva: the outcome must be one number, a code';
    {'derivative', 'PH', 10, 250, 'DPH'},       'korva: use korva(''derivative'', pair, a, b, derivative, units)';
    {'derivative', 'PH', 10, 250, 3, 1},        'korva: the pair and the derivative are texts: korva(''derivative'', ''PH'', p, h, ''DPH'', units)';
    {'derivative', 'PH', 10, {250}, 'DPH', 1},  'korva: b must be a real double array (not cell)';
    {'Cp', 'TT', 10, 250, 1},         unknown_pair;
    {'Foo', 'PH', [10 20], 250, 1, 2},  'korva: unknown property name ''Foo'': use a property function''s name without Of, such as T, H, Cp, Mu or Lambda (the function reference lists them all)';
    {'derivative', 'TT', 10, 250, 'DPH', 1},    unknown_pair;
    {'derivative', 'PH', [], [], 'DQH', 1},     'korva: unknown derivative ''DQH'': three letters of T, P, D, V, H, S, U, G, X: of, with respect to, held constant; DPH is (dD/dP) at constant H';
  };
  failures = 0;
  for i = 1:rows(cases)
    call = cases{i, 1};
    said = '';
    try
      korva(call{:});
    catch err
      said = err.message;
    end
    expected = cases{i, 2};
    if iscell(expected)
      matched = !isempty(regexp(said, expected{1}, 'once'));
      expected = expected{1};
    else
      matched = strcmp(said, expected);
    end
    if !matched
      printf('mex_messages: call %d said [%s], expected [%s]\n', i, said, expected);
      failures += 1;
    end
  end
  if failures > 0
    error('mex_messages: %d of %d refusals said something else', failures, rows(cases));
  end
  printf('mex_messages: %d refusals, each names korva once\n', rows(cases));
end
