// The composer's input, bound to the composer of the surrounding scope (the thread's, or the one
// that edits a sent message). A stand-in until the rich-text editor takes its place: a plain text
// area with the editor's keys for sending, new lines and cancelling.
import { createContext, useContext, useEffect, useRef, type KeyboardEvent, type ReactNode, type RefObject } from 'react';
import { mergeClassNames } from '../../platform';
import { useChatRuntime, useComposerRuntime, useComposerState } from '../runtime/ChatRuntimeProvider';

export type SubmitMode = 'enter' | 'ctrlEnter' | 'none';

export interface RichComposerInputProps {
  placeholder?: string;
  className?: string;
  submitMode?: SubmitMode;
  /** The renderer of token chips; the plain input shows tokens as text. */
  directiveChip?: unknown;
  autoFocus?: boolean;
  children?: ReactNode;
}

const EditableElementContext = createContext<RefObject<HTMLTextAreaElement | null> | null>(null);

/** The editable element of the surrounding input, for the children that mark it. */
export function useComposerEditableElement(): RefObject<HTMLTextAreaElement | null> | null {
  return useContext(EditableElementContext);
}

function isPlainEnter(event: KeyboardEvent): boolean {
  return event.key === 'Enter' && !event.shiftKey && !event.ctrlKey && !event.metaKey && !event.altKey;
}

export function RichComposerInput({ placeholder, className, submitMode = 'enter', autoFocus = false, children }: RichComposerInputProps) {
  const composer = useComposerRuntime();
  const runtime = useChatRuntime();
  const text = useComposerState((state) => state.text, composer);
  const element = useRef<HTMLTextAreaElement>(null);

  useEffect(() => {
    if (autoFocus) element.current?.focus();
  }, [autoFocus]);
  useEffect(() => {
    if (composer.kind !== 'thread') return undefined;
    return runtime.onRunStart(() => element.current?.focus());
  }, [composer, runtime]);

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.defaultPrevented || event.nativeEvent.isComposing) return;
    if (event.key === 'Escape') {
      if (composer.getState().canCancel) {
        event.preventDefault();
        composer.cancel();
      }
      return;
    }
    if (event.key !== 'Enter' || submitMode === 'none') return;
    const sends = submitMode === 'enter' ? isPlainEnter(event) : (event.ctrlKey || event.metaKey) && !event.altKey;
    if (!sends) return;
    event.preventDefault();
    if (composer.getState().canSend) void composer.send();
  };

  return (
    <EditableElementContext.Provider value={element}>
      <textarea
        ref={element}
        data-slot="composer-input"
        rows={1}
        value={text}
        placeholder={placeholder}
        onChange={(event) => composer.setText(event.target.value)}
        onKeyDown={onKeyDown}
        className={mergeClassNames(
          'field-sizing-content max-h-60 min-h-10 w-full resize-none bg-transparent px-2 py-2 text-sm text-foreground outline-none placeholder:text-muted-foreground',
          className,
        )}
      />
      {children}
    </EditableElementContext.Provider>
  );
}
