% The companion's checked calls through the MEX file korva: one call at a
% time, then as arrays on 1, 2 and 8 threads, the calls of one property, pair
% and unit code in one array. Each way writes OUTDIR/octave-WAY.txt, a line
% per call: the value's bits in hex, the outcome. The derivatives' table
% beside TABLE (TABLE-derivatives.tsv) is answered the same way, one call at
% a time and as arrays of one pair, derivative and unit code.
%
% The MEX file refuses an unknown name with an error where C answers an
% outcome; such a call is written with C's outcome, so that its error value
% is compared with korva-host's like any other.
%
%   companion_calls(TABLE, OUTDIR)    (TABLE: tests/clib/companion_calls.py table)
function companion_calls(table, outdir)
  text = fileread(table);
  lines = strsplit(text(1:end-1), "\n");
  n = numel(lines);
  properties = cell(n, 1);
  pairs = cell(n, 1);
  a = zeros(n, 1);
  b = zeros(n, 1);
  units = zeros(n, 1);
  for i = 1:n
    fields = strsplit(lines{i}, "\t", "CollapseDelimiters", false);
    properties{i} = fields{1};
    pairs{i} = fields{2};
    a(i) = hex2num(fields{3});
    b(i) = hex2num(fields{4});
    units(i) = str2double(fields{5});
  end

  values = zeros(n, 1);
  outcomes = zeros(n, 1, "int32");
  for i = 1:n
    [values(i), outcomes(i)] = answer_of(@korva, properties{i}, pairs{i}, a(i), b(i), units(i));
  end
  write_answers(outdir, "single", values, outcomes);

  keys = strcat(properties, {char(9)}, pairs, {char(9)}, arrayfun(@num2str, units, "UniformOutput", false));
  [~, ~, group] = unique(keys);
  for threads = [1 2 8]
    for g = 1:max(group)
      members = find(group == g);
      first = members(1);
      [values(members), outcomes(members)] = answer_of(@korva, properties{first}, pairs{first}, a(members), ...
                                                       b(members), units(first), threads);
    end
    write_answers(outdir, sprintf("arrays-%d-threads", threads), values, outcomes);
  end
  printf("companion_calls.m: %d calls, 4 ways, answers in %s/octave-*.txt (libkorva %s)\n", n, outdir, korva("version"));
  derivative_calls(strrep(table, ".tsv", "-derivatives.tsv"), outdir);
end

% Each row: the pair, a and b as hex digits, the derivative's letters, the unit code.
function derivative_calls(table, outdir)
  text = fileread(table);
  if isempty(text)
    lines = {};
  else
    lines = strsplit(text(1:end-1), "\n");
  end
  n = numel(lines);
  pairs = cell(n, 1);
  letters = cell(n, 1);
  a = zeros(n, 1);
  b = zeros(n, 1);
  units = zeros(n, 1);
  for i = 1:n
    fields = strsplit(lines{i}, "\t", "CollapseDelimiters", false);
    pairs{i} = fields{1};
    a(i) = hex2num(fields{2});
    b(i) = hex2num(fields{3});
    letters{i} = fields{4};
    units(i) = str2double(fields{5});
  end

  values = zeros(n, 1);
  outcomes = zeros(n, 1, "int32");
  for i = 1:n
    [values(i), outcomes(i)] = answer_of(@korva, "derivative", pairs{i}, a(i), b(i), letters{i}, units(i));
  end
  write_answers(outdir, "derivatives", values, outcomes);

  keys = strcat(pairs, {char(9)}, letters, {char(9)}, arrayfun(@num2str, units, "UniformOutput", false));
  [~, ~, group] = unique(keys);
  reasons = cell(n, 1);
  for g = 1:max([group; 0])
    members = find(group == g);
    first = members(1);
    [values(members), outcomes(members), reasons(members)] = answer_of(@korva, "derivative", pairs{first}, ...
                                                                       a(members), b(members), letters{first}, units(first));
  end
  write_answers(outdir, "derivatives-arrays", values, outcomes);
  % Each element's reason: "ok" with a plain number, a sentence otherwise.
  plain = outcomes == 0;
  said_ok = strcmp(reasons, "ok");
  if any(plain != said_ok) || any(cellfun(@isempty, reasons))
    error("companion_calls.m: %d derivatives' reasons disagree with their outcomes", sum(plain != said_ok));
  end
  printf("companion_calls.m: %d derivatives, 2 ways, answers in %s/octave-derivatives*.txt\n", n, outdir);
end

% korva's answers, or for a call it refuses as naming an unknown property
% or pair, NaN with C's outcome code for it, and the refusal as the reason.
function varargout = answer_of(korva, varargin)
  varargout = cell(1, max(nargout, 1));
  try
    [varargout{:}] = korva(varargin{:});
  catch refusal
    codes = containers.Map({"korva:unknownProperty", "korva:unknownInputPair"}, {6, 7});
    if !isKey(codes, refusal.identifier)
      rethrow(refusal);
    end
    % a and b are the third and fourth arguments of both kinds of call.
    n = max(numel(varargin{3}), numel(varargin{4}));
    varargout = {NaN(n, 1), repmat(int32(codes(refusal.identifier)), n, 1), repmat({refusal.message}, n, 1)};
    varargout = varargout(1:max(nargout, 1));
  end
end

function write_answers(outdir, way, values, outcomes)
  file = fopen(fullfile(outdir, ["octave-" way ".txt"]), "w");
  bits = num2hex(values);
  for i = 1:numel(values)
    fprintf(file, "%s %d\n", bits(i, :), outcomes(i));
  end
  fclose(file);
end
