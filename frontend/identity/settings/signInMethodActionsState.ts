// The state of the sign-in method actions on the security page, and what the page shows of it:
// which change is open, the proof of identity that allows it, the password fields, the error and
// the notice. Pure functions with table tests; the hook beside them runs the steps.
import type { TextKey } from '../../platform/i18n';
import { SERVER_KEPT_PROOF, isSignInMethodAction, type SignInMethodAction, type SignInMethods } from './signInMethods';

/** A text of the actions, by its key under "security.actions". */
export type ActionTextKey = TextKey<'settings'> extends infer Key ? (Key extends `security.actions.${infer Name}` ? Name : never) : never;
type StatusTextKey = TextKey<'settings'> extends infer Key ? (Key extends `security.status.${infer Name}` ? Name : never) : never;

/** A text of the actions: one of the page's own, or the server's message as it gave it. */
export type ActionMessage = { key: ActionTextKey } | { text: string };

export type PasswordField = 'currentPassword' | 'newPassword' | 'confirmPassword';

export interface SignInMethodActionsState {
  /** The change whose form is open. */
  open: SignInMethodAction | null;
  /** The proof of identity for the open change. */
  proof: string | null;
  /** Back from Google with the account to connect chosen. */
  connectionReady: boolean;
  currentPassword: string;
  newPassword: string;
  confirmPassword: string;
  error: ActionMessage | null;
  notice: ActionMessage | null;
  /** The checked address of the development mailbox, once a verification e-mail went there. */
  mailboxAddress: string | null;
}

export type SignInMethodActionsEvent =
  | { type: 'opened'; action: SignInMethodAction | null }
  | { type: 'fieldChanged'; field: PasswordField; value: string }
  | { type: 'stepStarted' }
  | { type: 'stepFailed'; message: ActionMessage }
  | { type: 'proofReceived'; proof: string }
  | { type: 'changed' }
  | { type: 'noticeShown'; message: ActionMessage }
  | { type: 'mailboxFound'; address: string };

const CLOSED_FORM = {
  open: null,
  proof: null,
  connectionReady: false,
  currentPassword: '',
  newPassword: '',
  confirmPassword: '',
} as const satisfies Partial<SignInMethodActionsState>;

/**
 * The state on arrival, from the return parameters of a visit to Google: the open change is
 * `action` when it names one; a confirmed identity or a chosen account leaves its proof with the
 * server; a failure or a cancellation says so.
 */
export function initialSignInMethodActionsState(authResult: string | null, action: string | null): SignInMethodActionsState {
  const hasServerProof = authResult === 'confirmed' || authResult === 'connection-ready';
  return {
    ...CLOSED_FORM,
    open: isSignInMethodAction(action) ? action : null,
    proof: hasServerProof ? SERVER_KEPT_PROOF : null,
    connectionReady: authResult === 'connection-ready',
    error: authResult === 'failed' ? { key: 'googleConfirmFailed' } : null,
    notice: authResult === 'canceled' ? { key: 'googleCanceled' } : null,
    mailboxAddress: null,
  };
}

export function signInMethodActionsReducer(state: SignInMethodActionsState, event: SignInMethodActionsEvent): SignInMethodActionsState {
  switch (event.type) {
    case 'opened':
      return { ...state, ...CLOSED_FORM, open: event.action, error: null, notice: null };
    case 'fieldChanged':
      return { ...state, [event.field]: event.value };
    case 'stepStarted':
      return state.error === null ? state : { ...state, error: null };
    case 'stepFailed':
      return { ...state, error: event.message };
    case 'proofReceived':
      return { ...state, proof: event.proof, currentPassword: '' };
    case 'changed':
      return { ...state, ...CLOSED_FORM, error: null, notice: { key: 'updated' } };
    case 'noticeShown':
      return { ...state, notice: event.message };
    case 'mailboxFound':
      return { ...state, mailboxAddress: event.address };
    default: {
      const unknown: never = event;
      return unknown;
    }
  }
}

export const MIN_PASSWORD_LENGTH = 8;
export const MAX_PASSWORD_LENGTH = 128;

/**
 * Why a new password cannot be sent, or null when it can: its length, then its repetition. The
 * length counts UTF-16 code units, as the browser's own length checks and the server do.
 */
export function newPasswordProblem(newPassword: string, confirmation: string): ActionTextKey | null {
  const { length } = newPassword;
  if (length < MIN_PASSWORD_LENGTH || length > MAX_PASSWORD_LENGTH) return 'passwordLength';
  return newPassword === confirmation ? null : 'passwordsMismatch';
}

// ---- what the page shows ------------------------------------------------------------------------

export interface MethodStatus {
  text: StatusTextKey;
  /** Connected or configured. */
  positive: boolean;
}

export function googleStatus(methods: SignInMethods): MethodStatus {
  if (methods.google) return { text: 'connected', positive: true };
  return { text: methods.googleAvailable ? 'notConnected' : 'unavailable', positive: false };
}

export function passwordStatus(methods: SignInMethods): MethodStatus {
  return methods.password ? { text: 'configured', positive: true } : { text: 'notConfigured', positive: false };
}

/** How this session signed in, when the page can name it. */
export function currentSessionMethod(methods: SignInMethods): 'google' | 'password' | null {
  if (methods.currentSessionProvider === 'google') return 'google';
  return methods.currentSessionProvider === 'credential' ? 'password' : null;
}

export interface ActionButtonsView {
  /** The Google button, when Google is connected or offered. */
  google: { opens: 'disconnect-google'; disabled: boolean; title: ActionTextKey | null } | { opens: 'connect-google'; disabled: boolean } | null;
  password: { label: ActionTextKey; disabled: boolean };
  /** Google is the only method: disconnecting it waits for a password. */
  setPasswordFirst: boolean;
  /** The verification e-mail, for an address not yet verified. */
  verifyEmail: { disabled: boolean } | null;
}

export function actionButtonsView(methods: SignInMethods, busy: boolean): ActionButtonsView {
  const onlyGoogle = methods.google && !methods.password;
  let google: ActionButtonsView['google'] = null;
  if (methods.google) google = { opens: 'disconnect-google', disabled: busy || !methods.password, title: onlyGoogle ? 'setPasswordFirst' : null };
  else if (methods.googleAvailable) google = { opens: 'connect-google', disabled: busy };
  return {
    google,
    password: { label: methods.password ? 'changePassword' : 'setPassword', disabled: busy },
    setPasswordFirst: onlyGoogle,
    verifyEmail: methods.emailVerified ? null : { disabled: busy },
  };
}

export interface ActionFormView {
  title: ActionTextKey;
  /** Without a proof: the current password is asked for when the account has one. */
  currentPassword: boolean;
  /** Without a proof: Google can confirm the identity when it is connected and offered. */
  confirmWithGoogle: boolean;
  /** With a proof for the password: the new password and its repetition. */
  newPassword: boolean;
  hint: ActionTextKey | null;
  note: ActionTextKey | null;
  submit: { label: ActionTextKey; disabled: boolean; destructive: boolean } | null;
}

const CHANGE_LABELS: Readonly<Record<SignInMethodAction, ActionTextKey>> = {
  password: 'savePassword',
  'disconnect-google': 'disconnectGoogle',
  'connect-google': 'connectGoogle',
};

/** The form of the open change; null when none is open. */
export function actionFormView(methods: SignInMethods, state: SignInMethodActionsState, busy: boolean): ActionFormView | null {
  const { open, proof } = state;
  if (open === null) return null;
  const hasProof = proof !== null;
  const submitShown = hasProof || methods.password;
  const submit = submitShown
    ? {
        label: busy ? 'wait' : hasProof ? CHANGE_LABELS[open] : 'confirmIdentity',
        disabled: busy || (open !== 'connect-google' && !methods.emailVerified),
        destructive: hasProof && open === 'disconnect-google',
      }
    : null;
  const form: ActionFormView = { title: 'confirmIdentityTitle', currentPassword: false, confirmWithGoogle: false, newPassword: false, hint: null, note: null, submit };
  if (!hasProof) {
    return {
      ...form,
      hint: 'confirmIdentityHint',
      currentPassword: methods.password,
      confirmWithGoogle: methods.google && methods.googleAvailable,
    };
  }
  switch (open) {
    case 'password':
      return { ...form, title: 'setPasswordTitle', newPassword: true, hint: 'passwordHint' };
    case 'disconnect-google':
      return { ...form, title: 'disconnectGoogleTitle', note: 'disconnectNote' };
    case 'connect-google':
      return { ...form, title: state.connectionReady ? 'connectAccountTitle' : 'connectGoogle', note: 'connectNote' };
    default: {
      const unknown: never = open;
      return unknown;
    }
  }
}
