// The signal that an App's declaration changed, so that open App views fetch it again.
import { APP_DECLARATION_CHANGED_EVENT, dispatchWindowEvent } from '../../platform/events';

export function notifyAppDeclarationChanged(): void {
  dispatchWindowEvent(APP_DECLARATION_CHANGED_EVENT);
}
