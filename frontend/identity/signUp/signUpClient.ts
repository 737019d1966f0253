// The sign-up call of the sign-in service. An accepted sign-up either signs the new user in (the
// session comes with the answer) or asks for the address to be verified first.
import { fieldsOf, isFilledText } from '../../platform/records';
import { authClient } from '../auth/authClient';
import { callFailure, type CallResult } from '../signIn/signInClient';
import type { SignUpRequest } from './signUpView';

export interface SignUpAnswer {
  isVerificationRequired: boolean;
  /** The address, mostly hidden, that the code went to; only with a verification. */
  maskedEmail: string | null;
}

export async function signUpWithEmail(request: SignUpRequest, signal?: AbortSignal): Promise<CallResult<SignUpAnswer>> {
  const { data, error } = await authClient.signUp.email({ ...request, ...(signal ? { fetchOptions: { signal } } : {}) });
  if (error) return { data: null, error: callFailure(error) };
  const { isVerificationRequired, maskedEmail } = fieldsOf(data);
  return { data: { isVerificationRequired: isVerificationRequired === true, maskedEmail: isFilledText(maskedEmail) ? maskedEmail : null }, error: null };
}
