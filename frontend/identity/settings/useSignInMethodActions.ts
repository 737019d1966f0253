// The steps of the sign-in method actions: confirming the identity, the visit to Google, the change
// itself and the verification e-mail. One step runs at a time (the settings kit's single flight);
// a step that fails shows why and leaves the open form as it was.
import { useCallback, useReducer } from 'react';
import { useLocation, useNavigate, useSearchParams } from 'react-router';
import { ApiRequestError } from '../../platform/api';
import { isDesktopShell } from '../../platform/desktop';
import { ROUTE_PATHS } from '../../platform/routing';
import { publicWebAddress } from '../../platform/session';
import { authClient } from '../auth/authClient';
import { authBaseUrl } from '../auth/authStores';
import { pageNavigation } from '../signIn/pageNavigation';
import { acceptedGoogleAddress, acceptedMailboxAddress } from './securityAddresses';
import {
  initialSignInMethodActionsState,
  newPasswordProblem,
  signInMethodActionsReducer,
  type ActionMessage,
  type ActionTextKey,
  type PasswordField,
  type SignInMethodActionsEvent,
  type SignInMethodActionsState,
} from './signInMethodActionsState';
import {
  SignInMethodRequestError,
  changeSignInMethod,
  confirmWithPassword,
  fetchVerificationMailbox,
  startGoogleVisit,
  type SignInMethodAction,
  type SignInMethods,
} from './signInMethods';
import { useSingleFlightWrite } from './useSingleFlightWrite';

/** A step that stops with one of the page's own texts. */
export class SignInMethodStepFailure extends Error {
  override readonly name = 'SignInMethodStepFailure';

  constructor(readonly key: ActionTextKey) {
    super(key);
  }
}

/** What a failed step shows: the page's own text, the server's message, or a fallback. */
export function stepFailureMessage(error: unknown): ActionMessage {
  if (error instanceof SignInMethodStepFailure) return { key: error.key };
  if (error instanceof SignInMethodRequestError) return error.serverMessage === null ? { key: 'requestFailed' } : { text: error.serverMessage };
  if (error instanceof ApiRequestError) return { key: 'requestFailed' };
  return { key: 'changeFailed' };
}

export interface SignInMethodActionsDriver {
  state: SignInMethodActionsState;
  busy: boolean;
  /** Opens the change's form, or closes the open one with null. */
  open: (action: SignInMethodAction | null) => void;
  setField: (field: PasswordField, value: string) => void;
  /** Confirms the identity with the current password, or, with a proof, makes the change. */
  submit: () => void;
  confirmWithGoogle: () => void;
  verifyEmail: () => void;
}

type Step = () => Promise<void>;

/**
 * The actions of one user (the component that holds them is made anew for each user): the return
 * parameters of a visit to Google are read once, here; `reloadMethods` loads the methods again
 * after a change.
 */
export function useSignInMethodActions(methods: SignInMethods, email: string, reloadMethods: () => void): SignInMethodActionsDriver {
  const [searchParams] = useSearchParams();
  const [state, dispatch] = useReducer(signInMethodActionsReducer, searchParams, (params) =>
    initialSignInMethodActionsState(params.get('authResult'), params.get('action')),
  );
  const location = useLocation();
  const navigate = useNavigate();

  const guarded = useSingleFlightWrite(async (step: Step) => {
    dispatch({ type: 'stepStarted' });
    try {
      await step();
    } catch (error) {
      dispatch({ type: 'stepFailed', message: stepFailureMessage(error) });
    }
  });
  const runStep = guarded.run;

  // The return parameters have done their part once the user opens or closes a change.
  const forgetReturnParameters = useCallback(() => {
    if (location.search === '') return;
    void navigate({ pathname: location.pathname, hash: location.hash }, { replace: true });
  }, [location, navigate]);

  const open = (action: SignInMethodAction | null) => {
    dispatch({ type: 'opened', action });
    forgetReturnParameters();
  };

  const goToGoogle = async (action: SignInMethodAction, mode: 'confirm' | 'connect', proof: string | null) => {
    const address = acceptedGoogleAddress(await startGoogleVisit(action, mode, proof));
    if (address === null) throw new SignInMethodStepFailure('googleUnavailable');
    // Inside the desktop shell the window keeps the app and the shell opens the address in the
    // default browser, where Google and then the web application's security page carry on.
    pageNavigation.assign(address);
    if (isDesktopShell()) dispatch({ type: 'noticeShown', message: { key: 'googleOpenedInBrowser' } });
  };

  const submit = () => {
    const { open: action, proof, connectionReady, currentPassword, newPassword, confirmPassword } = state;
    if (action === null) return;
    runStep(async () => {
      if (proof === null) {
        if (!methods.password) return;
        const received = await confirmWithPassword(action, currentPassword);
        if (received === null) throw new SignInMethodStepFailure('identityFailed');
        dispatch({ type: 'proofReceived', proof: received });
        return;
      }
      if (action === 'connect-google' && !connectionReady) {
        await goToGoogle(action, 'connect', proof);
        return;
      }
      if (action === 'password') {
        const problem = newPasswordProblem(newPassword, confirmPassword);
        if (problem !== null) throw new SignInMethodStepFailure(problem);
      }
      await changeSignInMethod(action, proof, newPassword);
      dispatch({ type: 'changed' });
      forgetReturnParameters();
      reloadMethods();
    });
  };

  const confirmWithGoogle = () => {
    const action = state.open;
    if (action !== null) runStep(() => goToGoogle(action, 'confirm', null));
  };

  const verifyEmail = () =>
    runStep(async () => {
      const callbackURL = publicWebAddress(ROUTE_PATHS.securitySettings);
      const sent = await authClient.sendVerificationEmail({ email, callbackURL }).catch(() => null);
      if (sent === null || sent.error) throw new SignInMethodStepFailure('verificationFailed');
      dispatch({ type: 'noticeShown', message: { key: 'verificationSent' } });
      const mailbox = await fetchVerificationMailbox();
      const address = mailbox === null ? null : acceptedMailboxAddress(mailbox, window.location.href, authBaseUrl());
      if (address !== null) dispatch({ type: 'mailboxFound', address });
    });

  const setField = (field: PasswordField, value: string) => dispatch({ type: 'fieldChanged', field, value } satisfies SignInMethodActionsEvent);

  return { state, busy: guarded.busy, open, setField, submit, confirmWithGoogle, verifyEmail };
}
