// The error of a drop on the thread: a list of files that were not attached has its first line as
// the title and the files below it; a single line is told under a title of its own.
import { X } from 'lucide-react';
import { Alert, AlertDescription, AlertTitle } from '../../platform/ui';

export const FILES_NOT_ATTACHED_TITLE = 'Files not attached';
export const DISMISS_DROP_ERROR_LABEL = 'Dismiss attachment error';

export function FileDropError({ message, onDismiss }: { message: string; onDismiss: () => void }) {
  const [first = '', ...rest] = message.split('\n');
  const several = rest.length > 0;
  return (
    <Alert variant="destructive" className="pr-10">
      <AlertTitle>{several ? first.replace(/:$/, '') : FILES_NOT_ATTACHED_TITLE}</AlertTitle>
      <AlertDescription className="max-h-40 overflow-y-auto whitespace-pre-line">{several ? rest.join('\n') : first}</AlertDescription>
      <button
        type="button"
        aria-label={DISMISS_DROP_ERROR_LABEL}
        onClick={onDismiss}
        className="absolute top-2 right-2 rounded-sm p-1 hover:bg-danger-hover/10 focus-visible:outline-2 focus-visible:outline-ring"
      >
        <X aria-hidden="true" className="size-4" />
      </button>
    </Alert>
  );
}
