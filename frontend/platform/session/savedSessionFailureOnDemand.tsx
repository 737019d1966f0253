// The saved-session failure card, whose code loads only when the shell could not read the session.
import { onDemandModule } from '../routing/onDemandModule';

export const savedSessionFailureModule = onDemandModule(() => import('./SavedSessionFailure'));

export const SavedSessionFailureOnDemand = savedSessionFailureModule.view((module) => module.SavedSessionFailure);
