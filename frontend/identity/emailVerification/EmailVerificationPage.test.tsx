import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { StrictMode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiError, json, type FakeUser } from '../../testing/fakeWorkspaceServer';
import { renderPageAt, setUpPageWorld, signInBrowser, signOutBrowser, type PageWorld } from '../../testing/pageWorld';
import { EmailVerificationPage } from './EmailVerificationPage';
import { PENDING_EMAIL_VERIFICATION_KEY, readPendingEmailVerification, savePendingEmailVerification } from '../auth/pendingEmailVerification';

const world = setUpPageWorld();

beforeEach(() => vi.useFakeTimers({ shouldAdvanceTime: true }));
afterEach(() => vi.useRealTimers());

function openPage() {
  return renderPageAt(
    <StrictMode>
      <EmailVerificationPage />
    </StrictMode>,
    '/verify-email',
  );
}

function location(): string {
  return screen.getByTestId('location').textContent;
}

/** An unverified user signed in in this browser, with the page open and its first code sent. */
async function openSignedIn(current: PageWorld, fields: Partial<FakeUser> = {}): Promise<FakeUser> {
  const user = current.server.addUser({ email: 'ada@example.com', emailVerified: false, ...fields });
  await signInBrowser(current, user);
  openPage();
  await screen.findByText('a•••@example.com');
  await waitFor(() => expect(current.server.emailVerification.lastCodeOf(user.id)).not.toBeNull());
  return user;
}

function enterCode(code: string) {
  fireEvent.change(screen.getByLabelText('Verification code'), { target: { value: code } });
  fireEvent.click(screen.getByRole('button', { name: 'Verify email' }));
}

/** Lets time pass in steps of at most one second, so that each tick's render starts the next timer. */
async function passSeconds(seconds: number) {
  for (let left = seconds * 1000; left > 0; left -= 1000) {
    await act(async () => {
      await vi.advanceTimersByTimeAsync(Math.min(1000, left));
    });
  }
}

describe('opening the page', () => {
  it('shows the masked address, keeps it for the tab and sends exactly one code', async () => {
    await openSignedIn(world);
    expect(readPendingEmailVerification()).toEqual({ maskedEmail: 'a•••@example.com' });
    expect(world.server.requestsTo('/auth/email-verification/context')).toHaveLength(1);
    expect(world.server.requestsTo('/auth/email-verification/resend')).toHaveLength(1);
    expect(world.server.emailVerification.sent).toHaveLength(1);
  });

  it('keeps the form usable from the pending record when the context fails, across a reload', async () => {
    await signOutBrowser(world);
    savePendingEmailVerification({ maskedEmail: 'g•••@example.com' });
    world.server.route('GET', '/auth/email-verification/context', () => apiError(500, 'INTERNAL', 'down'));
    const first = openPage();
    expect(await screen.findByRole('alert')).toHaveTextContent('We could not recover this verification. Return to registration.');
    expect(screen.getByText('g•••@example.com')).toBeInTheDocument();
    expect(location()).toBe('/verify-email');

    first.unmount();
    openPage();
    expect(await screen.findByRole('alert')).toHaveTextContent('We could not recover this verification.');
    expect(screen.getByText('g•••@example.com')).toBeInTheDocument();
    expect(world.server.requestsTo('/auth/email-verification/resend')).toEqual([]);
  });

  it.each([
    { name: 'a context without a masked address', context: () => json({ next: '/s/x' }) },
    { name: 'a failed context', context: () => apiError(404, 'NO_PENDING_VERIFICATION', 'none') },
  ])('goes to sign-up without a pending record and $name', async ({ context }) => {
    await signOutBrowser(world);
    world.server.route('GET', '/auth/email-verification/context', context);
    openPage();
    await waitFor(() => expect(location()).toBe('/sign-up'));
  });

  it.each([
    { name: 'not JSON', stored: '{masked' },
    { name: 'not an object', stored: '"a•••@example.com"' },
    { name: 'a masked address that is not text', stored: '{"maskedEmail":42}' },
  ])('treats a stored record that is $name as none', ({ stored }) => {
    window.sessionStorage.setItem(PENDING_EMAIL_VERIFICATION_KEY, stored);
    expect(readPendingEmailVerification()).toBeNull();
  });
});

describe('the code', () => {
  it('keeps only the digits of what is typed or pasted, at most six', async () => {
    await openSignedIn(world);
    const input = screen.getByLabelText('Verification code');
    // A browser cuts text to the field's length limit before the handler sees it.
    expect(input).not.toHaveAttribute('maxlength');
    fireEvent.change(input, { target: { value: ' 12 ab-34 5678' } });
    expect(input).toHaveValue('123456');
    fireEvent.change(input, { target: { value: '12a' } });
    expect(screen.getByRole('button', { name: 'Verify email' })).toBeDisabled();
  });

  it.each([
    { name: 'a wrong code', arrange: () => undefined, code: (right: string) => (right === '000000' ? '111111' : '000000') },
    {
      name: 'an expired code',
      arrange: (current: PageWorld) => {
        const later = Date.now() + 11 * 60 * 1000;
        current.server.emailVerification.now = () => later;
      },
      code: (right: string) => right,
    },
  ])('refuses $name with the invalid-code text and leaves the account unverified', async ({ arrange, code }) => {
    const user = await openSignedIn(world);
    arrange(world);
    enterCode(code(world.server.emailVerification.lastCodeOf(user.id)!));
    expect(await screen.findByRole('alert')).toHaveTextContent('That code is invalid or expired. Request a new code and try again.');
    expect(world.server.users.get(user.id)?.emailVerified).toBe(false);
    expect(readPendingEmailVerification()).not.toBeNull();
  });

  it('tells a failed account completion apart, and the same code works on retry', async () => {
    const user = await openSignedIn(world);
    world.server.emailVerification.failCompletion = true;
    const code = world.server.emailVerification.lastCodeOf(user.id)!;
    enterCode(code);
    expect(await screen.findByRole('alert')).toHaveTextContent('We could not finish account setup. Your code is still safe to retry.');
    enterCode(code);
    expect(await screen.findByRole('heading', { name: 'Email verified' })).toBeInTheDocument();
  });

  it.each([
    { name: 'an invitation next', next: `/accept-invitation/${'i'.repeat(32)}`, lands: `/accept-invitation/${'i'.repeat(32)}` },
    { name: 'no next', next: null, lands: '/chat/new' },
    { name: 'an absolute next', next: 'https://evil.example/', lands: '/chat/new' },
    { name: 'a script next', next: 'javascript:alert(1)', lands: '/chat/new' },
  ])('opens the workspace 0.7 s after success, with $name', async ({ next, lands }) => {
    const user = world.server.addUser({ emailVerified: false });
    if (next) world.server.emailVerification.nextByUser.set(user.id, next);
    await signInBrowser(world, user);
    openPage();
    await waitFor(() => expect(world.server.emailVerification.lastCodeOf(user.id)).not.toBeNull());
    await screen.findByText(/•••@example\.com/);
    enterCode(world.server.emailVerification.lastCodeOf(user.id)!);

    expect(await screen.findByText('Opening Quarlent…')).toBeInTheDocument();
    expect(readPendingEmailVerification()).toBeNull();
    expect(world.server.users.get(user.id)?.emailVerified).toBe(true);
    await passSeconds(0.6);
    expect(location()).toBe('/verify-email');
    await passSeconds(0.2);
    expect(location()).toBe(lands);
  });

  it('offers sign-in instead of the workspace when no session can be read after success', async () => {
    await signOutBrowser(world);
    const user = world.server.addUser({ email: 'grace@example.com', emailVerified: false });
    world.server.emailVerification.browserUserId = user.id;
    openPage();
    await waitFor(() => expect(world.server.emailVerification.lastCodeOf(user.id)).not.toBeNull());
    enterCode(world.server.emailVerification.lastCodeOf(user.id)!);

    expect(await screen.findByText('Your email is verified. Sign in to continue to Quarlent.')).toBeInTheDocument();
    expect(screen.getByRole('link', { name: 'Sign in to continue' })).toHaveAttribute('href', '/login');
    await passSeconds(2);
    expect(location()).toBe('/verify-email');
  });

  it('reports a verification without an answer as a connection problem', async () => {
    await openSignedIn(world);
    world.server.route('POST', '/auth/email-verification/verify', () => Response.error());
    enterCode('123456');
    expect(await screen.findByRole('alert')).toHaveTextContent('We could not verify the code. Check your connection and try again.');
  });
});

describe('sending another code', () => {
  function resendButton(): HTMLElement {
    return screen.getByRole('button', { name: /^Send another code/ });
  }

  it('counts down from 30 after opening, then sends a code and starts again', async () => {
    const user = await openSignedIn(world);
    expect(resendButton()).toHaveTextContent('Send another code in 30s');
    expect(resendButton()).toBeDisabled();
    await passSeconds(1);
    expect(resendButton()).toHaveTextContent('Send another code in 29s');
    await passSeconds(29);
    expect(resendButton()).toHaveTextContent(/^Send another code$/);

    fireEvent.click(resendButton());
    await waitFor(() => expect(world.server.emailVerification.sent.filter((entry) => entry.userId === user.id)).toHaveLength(2));
    await waitFor(() => expect(resendButton()).toHaveTextContent('Send another code in 30s'));
  });

  it.each([
    {
      name: 'a cool-down of 45 s',
      answer: () => json({ code: 'OTP_RESEND_COOLDOWN', retryAfterSeconds: 45 }, { status: 429 }),
      text: 'We could not send a new code. Try again or contact support.',
      countdown: 'Send another code in 45s',
    },
    {
      name: 'the hourly limit',
      answer: () => apiError(429, 'OTP_SEND_LIMIT', 'limit'),
      text: 'Too many requests. Wait up to one hour, then try again.',
      countdown: /^Send another code$/,
    },
    {
      name: 'another refusal',
      answer: () => apiError(500, 'MAIL_DOWN', 'down'),
      text: 'We could not send a new code. Try again or contact support.',
      countdown: /^Send another code$/,
    },
    {
      name: 'no answer',
      answer: () => Response.error(),
      text: 'We could not request a new code. Check your connection and try again.',
      countdown: /^Send another code$/,
    },
  ])('shows the text for $name', async ({ answer, text, countdown }) => {
    await openSignedIn(world);
    await passSeconds(30);
    world.server.route('POST', '/auth/email-verification/resend', answer);
    fireEvent.click(resendButton());
    expect(await screen.findByRole('alert')).toHaveTextContent(text);
    expect(resendButton()).toHaveTextContent(countdown);
  });

  it('the server itself holds a second code back during its cool-down', async () => {
    const user = await openSignedIn(world);
    const answer = await fetch('https://app.quarlent.example/api/auth/email-verification/resend', { method: 'POST', body: '{}' });
    expect(answer.status).toBe(429);
    expect(await answer.json()).toMatchObject({ code: 'OTP_RESEND_COOLDOWN', retryAfterSeconds: 30 });
    expect(world.server.emailVerification.sent.filter((entry) => entry.userId === user.id)).toHaveLength(1);
  });

  it('forgets the pending record when the user returns to registration', async () => {
    await openSignedIn(world);
    fireEvent.click(screen.getByRole('link', { name: 'Return to registration' }));
    expect(readPendingEmailVerification()).toBeNull();
    await waitFor(() => expect(location()).toBe('/sign-up'));
  });
});
