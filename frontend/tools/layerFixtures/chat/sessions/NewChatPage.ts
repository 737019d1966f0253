// Allowed: the platform and another subsystem through their entry points, statically and on demand.
import { apiRoute } from '../../platform';
import { LOGIN_PATH } from '../../identity/contracts';

export const NewChatPage = apiRoute(LOGIN_PATH);
export const loadIdentity = () => import('../../identity');
