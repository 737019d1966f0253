// A sent user message being edited: the composer's input on the edit composer, with Cancel and
// Resend. Resending hands the text to the page.
import { Button, mergeClassNames } from '../../platform/ui';
import { ComposerScope, useChatRuntime, useComposerState } from '../runtime/ChatRuntimeProvider';
import type { ComposerRuntime } from '../runtime/composerRuntime';
import { renderComposerDirectiveChip } from './composerChipElements';
import { COMPOSER_BOX_FOCUS_CLASSES, RichComposerInput } from './RichComposerInput';

function EditorBody({ composer }: { composer: ComposerRuntime }) {
  const canSend = useComposerState((state) => state.canSend, composer);
  return (
    <div data-slot="message-editor" className={mergeClassNames('flex w-full flex-col gap-2 rounded-surface border border-border bg-card p-2', COMPOSER_BOX_FOCUS_CLASSES)}>
      <RichComposerInput autoFocus submitMode="enter" directiveChip={renderComposerDirectiveChip} />
      <div className="flex justify-end gap-2">
        <Button type="button" variant="ghost" size="sm" onClick={() => composer.cancel()}>
          Cancel
        </Button>
        <Button type="button" size="sm" disabled={!canSend} onClick={() => void composer.send()}>
          Resend
        </Button>
      </div>
    </div>
  );
}

export function MessageEditor() {
  const composer = useChatRuntime().editComposer();
  if (!composer) return null;
  return (
    <ComposerScope composer={composer}>
      <EditorBody composer={composer} />
    </ComposerScope>
  );
}
