// The server's half of desktop sign-in in the browser: a one-time code bound to the challenge of
// the desktop program's proof key, for the signed-in account.
import { apiRoute, requestApiJson } from '../../platform/api';
import { fieldsOf } from '../../platform/records';
import { isOneTimeCode } from './desktopLoginLink';

/** The code that POST "auth/desktop/authorize" gives for the challenge; throws when there is none. */
export function authorizeDesktop(challenge: string): Promise<string> {
  return requestApiJson(apiRoute('auth', 'desktop', 'authorize'), {
    method: 'POST',
    json: { challenge },
    parse: (value) => {
      const { code } = fieldsOf(value);
      if (!isOneTimeCode(code)) throw new Error('the answer holds no one-time code');
      return code;
    },
  });
}
