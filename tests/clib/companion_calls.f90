! The companion's checked calls through the Fortran module: one call at a
! time (korva_value), then as arrays (korva_values) on 1, 2 and 8 threads,
! the calls of one property, pair and unit code in one array. Each way writes
! OUTDIR/fortran-WAY.txt, a line per call: the value's bits in hex, the outcome;
! one at a time, then a tab and korva_reason's sentence.
!
! With a third argument, the derivatives' table, korva_derivative answers
! each of its calls in OUTDIR/fortran-derivatives.txt, with
! korva_derivative_reason's sentence.
!
!   companion_calls_fortran TABLE OUTDIR [DERIVATIVE_TABLE]    (both: tests/clib/companion_calls.py)
program companion_calls
    use, intrinsic :: iso_c_binding, only: c_double, c_int, c_int64_t
    use korva
    implicit none
    integer, parameter :: max_calls = 10000
    character(len=64) :: properties(max_calls), pairs(max_calls)
    integer :: property_lengths(max_calls), pair_lengths(max_calls), units(max_calls)
    real(c_double) :: a(max_calls), b(max_calls), values(max_calls)
    character(len=512) :: reasons(max_calls)
    integer :: reason_lengths(max_calls)
    integer(c_int) :: outcomes(max_calls)
    character(len=1024) :: table, outdir, derivative_table
    integer :: n, i, t, outcome
    integer, parameter :: thread_counts(3) = [1, 2, 8]
    character(len=32) :: way

    if (command_argument_count() /= 2 .and. command_argument_count() /= 3) then
        write (*, '(a)') 'usage: companion_calls_fortran TABLE OUTDIR [DERIVATIVE_TABLE]'
        error stop 2
    end if
    call get_command_argument(1, table)
    call get_command_argument(2, outdir)
    call read_table(trim(table))

    do i = 1, n
        values(i) = korva_value(properties(i)(1:property_lengths(i)), pairs(i)(1:pair_lengths(i)), &
                                a(i), b(i), units(i), outcome)
        outcomes(i) = outcome
        call keep_reason(i, korva_reason(properties(i)(1:property_lengths(i)), pairs(i)(1:pair_lengths(i)), &
                                         a(i), b(i), units(i)))
    end do
    call write_answers('single', .true.)
    do t = 1, size(thread_counts)
        call arrays(thread_counts(t))
        write (way, '(a, i0, a)') 'arrays-', thread_counts(t), '-threads'
        call write_answers(trim(way), .false.)
    end do
    write (*, '(a, i0, a, a, a)') 'companion_calls_fortran: ', n, ' calls, 4 ways, answers in ', trim(outdir), &
        '/fortran-*.txt (libkorva ' // korva_version() // ')'
    if (command_argument_count() == 3) then
        call get_command_argument(3, derivative_table)
        call read_derivatives(trim(derivative_table))
        do i = 1, n
            values(i) = korva_derivative(pairs(i)(1:pair_lengths(i)), a(i), b(i), &
                                         properties(i)(1:property_lengths(i)), units(i), outcome)
            outcomes(i) = outcome
            call keep_reason(i, korva_derivative_reason(pairs(i)(1:pair_lengths(i)), a(i), b(i), &
                                                        properties(i)(1:property_lengths(i)), units(i)))
        end do
        call write_answers('derivatives', .true.)
        write (*, '(a, i0, a)') 'companion_calls_fortran: ', n, ' derivatives'
    end if

contains

    subroutine read_table(path)
        character(len=*), intent(in) :: path
        character(len=512) :: line
        integer :: u, ios, tabs(4), k, at
        open (newunit=u, file=path, status='old', action='read', access='stream', form='formatted', iostat=ios)
        if (ios /= 0) then
            write (*, '(a)') 'companion_calls_fortran: cannot open ' // path // &
                '; write it with tests/clib/companion_calls.py table'
            error stop 2
        end if
        n = 0
        do
            read (u, '(a)', iostat=ios) line
            if (ios /= 0) exit
            n = n + 1
            at = 0
            do k = 1, 4
                tabs(k) = at + index(line(at + 1:), char(9))
                at = tabs(k)
            end do
            properties(n) = line(1:tabs(1) - 1)
            property_lengths(n) = tabs(1) - 1
            pairs(n) = line(tabs(1) + 1:tabs(2) - 1)
            pair_lengths(n) = tabs(2) - tabs(1) - 1
            a(n) = double_of_hex(line(tabs(2) + 1:tabs(3) - 1))
            b(n) = double_of_hex(line(tabs(3) + 1:tabs(4) - 1))
            read (line(tabs(4) + 1:), *) units(n)
        end do
        close (u)
    end subroutine

    real(c_double) function double_of_hex(text)
        character(len=*), intent(in) :: text
        integer(c_int64_t) :: bits
        read (text, '(z16)') bits
        double_of_hex = transfer(bits, 0d0)
    end function

    ! The calls of one property, pair and unit code as one array, in order.
    subroutine arrays(threads)
        integer, intent(in) :: threads
        logical, allocatable :: done(:)
        integer, allocatable :: members(:)
        real(c_double), allocatable :: ga(:), gb(:), gv(:)
        integer(c_int), allocatable :: go(:)
        integer :: i, j, m
        allocate (done(n), members(n), ga(n), gb(n), gv(n), go(n))
        done = .false.
        do i = 1, n
            if (done(i)) cycle
            m = 0
            do j = i, n
                if (.not. done(j) .and. properties(j) == properties(i) .and. pairs(j) == pairs(i) .and. &
                    property_lengths(j) == property_lengths(i) .and. pair_lengths(j) == pair_lengths(i) .and. &
                    units(j) == units(i)) then
                    done(j) = .true.
                    m = m + 1
                    members(m) = j
                    ga(m) = a(j)
                    gb(m) = b(j)
                end if
            end do
            call korva_values(properties(i)(1:property_lengths(i)), pairs(i)(1:pair_lengths(i)), ga(1:m), gb(1:m), &
                              units(i), gv(1:m), go(1:m), threads)
            values(members(1:m)) = gv(1:m)
            outcomes(members(1:m)) = go(1:m)
        end do
    end subroutine

    ! A derivative's row: the pair, a and b as hex bits, the letters, the
    ! unit code; the letters kept where a property's name is.
    subroutine read_derivatives(path)
        character(len=*), intent(in) :: path
        character(len=512) :: line
        integer :: u, ios, tabs(4), k, at
        open (newunit=u, file=path, status='old', action='read', access='stream', form='formatted', iostat=ios)
        if (ios /= 0) then
            write (*, '(a)') 'companion_calls_fortran: cannot open ' // path // &
                '; write it with tests/clib/companion_calls.py table'
            error stop 2
        end if
        n = 0
        do
            read (u, '(a)', iostat=ios) line
            if (ios /= 0) exit
            n = n + 1
            at = 0
            do k = 1, 4
                tabs(k) = at + index(line(at + 1:), char(9))
                at = tabs(k)
            end do
            pairs(n) = line(1:tabs(1) - 1)
            pair_lengths(n) = tabs(1) - 1
            a(n) = double_of_hex(line(tabs(1) + 1:tabs(2) - 1))
            b(n) = double_of_hex(line(tabs(2) + 1:tabs(3) - 1))
            properties(n) = line(tabs(3) + 1:tabs(4) - 1)
            property_lengths(n) = tabs(4) - tabs(3) - 1
            read (line(tabs(4) + 1:), *) units(n)
        end do
        close (u)
    end subroutine

    subroutine keep_reason(i, reason)
        integer, intent(in) :: i
        character(len=*), intent(in) :: reason
        if (len(reason) > len(reasons(i))) then
            write (*, '(a)') 'companion_calls_fortran: a reason longer than ' // 'the room kept for it: ' // reason
            error stop 1
        end if
        reasons(i) = reason
        reason_lengths(i) = len(reason)
    end subroutine

    subroutine write_answers(way, with_reasons)
        character(len=*), intent(in) :: way
        logical, intent(in) :: with_reasons
        integer :: u, i
        open (newunit=u, file=trim(outdir) // '/fortran-' // way // '.txt', status='replace', action='write')
        do i = 1, n
            if (with_reasons) then
                write (u, '(z16.16, 1x, i0, a, a)') transfer(values(i), 0_c_int64_t), outcomes(i), char(9), &
                    reasons(i)(1:reason_lengths(i))
            else
                write (u, '(z16.16, 1x, i0)') transfer(values(i), 0_c_int64_t), outcomes(i)
            end if
        end do
        close (u)
    end subroutine
end program
