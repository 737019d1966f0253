// The actions' state on arrival (from the return parameters of a visit to Google), and the new
// password's checks.
import { describe, expect, it } from 'vitest';
import { initialSignInMethodActionsState, newPasswordProblem, signInMethodActionsReducer } from './signInMethodActionsState';

describe('the state on arrival', () => {
  it.each([
    { authResult: null, action: null, open: null, proof: null, ready: false, error: null, notice: null },
    { authResult: 'confirmed', action: 'password', open: 'password', proof: 'cookie', ready: false, error: null, notice: null },
    { authResult: 'confirmed', action: 'disconnect-google', open: 'disconnect-google', proof: 'cookie', ready: false, error: null, notice: null },
    { authResult: 'connection-ready', action: 'connect-google', open: 'connect-google', proof: 'cookie', ready: true, error: null, notice: null },
    { authResult: 'failed', action: 'password', open: 'password', proof: null, ready: false, error: { key: 'googleConfirmFailed' }, notice: null },
    { authResult: 'canceled', action: 'connect-google', open: 'connect-google', proof: null, ready: false, error: null, notice: { key: 'googleCanceled' } },
    { authResult: 'confirmed', action: 'delete-account', open: null, proof: 'cookie', ready: false, error: null, notice: null },
    { authResult: 'confirmed', action: null, open: null, proof: 'cookie', ready: false, error: null, notice: null },
    { authResult: 'granted', action: 'password', open: 'password', proof: null, ready: false, error: null, notice: null },
    { authResult: null, action: 'password', open: 'password', proof: null, ready: false, error: null, notice: null },
  ])('authResult $authResult with action $action opens $open with proof $proof', ({ authResult, action, open, proof, ready, error, notice }) => {
    expect(initialSignInMethodActionsState(authResult, action)).toEqual({
      open,
      proof,
      connectionReady: ready,
      currentPassword: '',
      newPassword: '',
      confirmPassword: '',
      error,
      notice,
      mailboxAddress: null,
    });
  });

  it('forgets the proof, the fields and the texts when another change opens, but keeps the mailbox link', () => {
    let state = initialSignInMethodActionsState('connection-ready', 'connect-google');
    state = signInMethodActionsReducer(state, { type: 'mailboxFound', address: 'https://app.example/mail' });
    state = signInMethodActionsReducer(state, { type: 'fieldChanged', field: 'newPassword', value: 'secret words' });
    state = signInMethodActionsReducer(state, { type: 'stepFailed', message: { text: 'Refused' } });
    expect(signInMethodActionsReducer(state, { type: 'opened', action: 'password' })).toEqual({
      ...initialSignInMethodActionsState(null, 'password'),
      mailboxAddress: 'https://app.example/mail',
    });
  });
});

describe('the new password', () => {
  it.each([
    { name: '8 characters, repeated', password: '12345678', confirmation: '12345678', problem: null },
    { name: '128 characters, repeated', password: 'a'.repeat(128), confirmation: 'a'.repeat(128), problem: null },
    { name: '7 characters', password: '1234567', confirmation: '1234567', problem: 'passwordLength' },
    { name: '129 characters', password: 'a'.repeat(129), confirmation: 'a'.repeat(129), problem: 'passwordLength' },
    { name: 'a different repetition', password: '12345678', confirmation: '12345679', problem: 'passwordsMismatch' },
  ])('with $name: $problem', ({ password, confirmation, problem }) => {
    expect(newPasswordProblem(password, confirmation)).toBe(problem);
  });
});
