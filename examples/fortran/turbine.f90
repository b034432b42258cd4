! An organic Rankine cycle's turbine: vapour at 10 bar and 150 degC expanded
! at constant entropy to 1 bar, then the real one at 85 % isentropic
! efficiency (a dry fluid: the outlet stays superheated); the worksheet functions
! functions beside the property functions, and an outcome without a number.
program turbine
    use, intrinsic :: ieee_arithmetic, only: ieee_is_nan
    use korva
    implicit none
    integer, parameter :: degc_bar_kj = 1
    real(8) :: h1, s1, h2s, h2, t2, x2, cp
    integer :: outcome

    h1 = HOf('TP', 150d0, 10d0, degc_bar_kj)
    s1 = SOf('TP', 150d0, 10d0, degc_bar_kj)
    h2s = HOf('PS', 1d0, s1, degc_bar_kj)
    h2 = h1 - 0.85d0 * (h1 - h2s)
    t2 = TOf('PH', 1d0, h2, degc_bar_kj)
    print '(a, a)', 'libkorva ', korva_version()
    print '(a, f10.4, a, f10.6, a)', 'inlet:  h = ', h1, ' kJ/kg, s = ', s1, ' kJ/(kg K)'
    print '(a, f10.4, a, f8.3, a)', 'outlet: h = ', h2, ' kJ/kg, T = ', t2, ' degC'
    print '(a, f10.4, a)', 'work:       ', h1 - h2, ' kJ/kg'
    print '(a, f10.4, a)', 'HofTP at the outlet (the worksheet functions): ', HofTP(t2, 1d0, degc_bar_kj), ' kJ/kg'

    ! One phase at the outlet: a vapour mass fraction has no number there.
    x2 = XOf('PH', 1d0, h2, degc_bar_kj, outcome)
    if (outcome /= KORVA_NOT_DEFINED .or. .not. ieee_is_nan(x2)) error stop 'the outlet should be superheated vapour'
    cp = CpOf('TX', 25d0, 0.5d0, degc_bar_kj, outcome)
    print '(a, a)', 'cp of a mixture: ', korva_outcome_text(outcome)
    if (outcome /= KORVA_NOT_DEFINED .or. .not. ieee_is_nan(cp)) error stop 'cp of a mixture should have no number'
end program
