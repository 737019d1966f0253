// While the panel is maximised the chat is out of sight; sending a message brings it back. The
// handlers listen in the capture phase on the split root, so they see the send before the composer
// handles it. The send button is known by its test id and enabled state, not by its label, which
// follows the interface language.
import { useCallback, useMemo, type KeyboardEvent, type MouseEvent } from 'react';

export const COMPOSER_SUBMIT_TEST_ID = 'chat-composer-submit';
export const COMPOSER_INPUT_TEST_ID = 'chat-composer-input';

export interface SendRestoresChatHandlers {
  onClickCapture: (event: MouseEvent<HTMLElement>) => void;
  onKeyDownCapture: (event: KeyboardEvent<HTMLElement>) => void;
}

function isSendButton(element: Element | null): element is HTMLButtonElement {
  return (
    element instanceof HTMLButtonElement &&
    element.dataset.testid === COMPOSER_SUBMIT_TEST_ID &&
    !element.disabled
  );
}

export function useSendRestoresChat(maximized: boolean, restore: () => void): SendRestoresChatHandlers {
  const onClickCapture = useCallback(
    (event: MouseEvent<HTMLElement>) => {
      if (!maximized || !(event.target instanceof Element)) return;
      if (isSendButton(event.target.closest('button'))) restore();
    },
    [maximized, restore],
  );
  const onKeyDownCapture = useCallback(
    (event: KeyboardEvent<HTMLElement>) => {
      if (!maximized || event.key !== 'Enter' || event.shiftKey || event.altKey || event.metaKey || event.ctrlKey) return;
      // Enter that confirms a character being composed (an input method) sends nothing.
      if (event.nativeEvent.isComposing) return;
      if (!(event.target instanceof Element) || event.target.closest(`[data-testid="${COMPOSER_INPUT_TEST_ID}"]`) === null) return;
      if (isSendButton(event.currentTarget.querySelector(`button[data-testid="${COMPOSER_SUBMIT_TEST_ID}"]`))) restore();
    },
    [maximized, restore],
  );
  return useMemo(() => ({ onClickCapture, onKeyDownCapture }), [onClickCapture, onKeyDownCapture]);
}
