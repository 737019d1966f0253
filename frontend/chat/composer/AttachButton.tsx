// The toolbar's attach button. Inside the desktop shell it opens the native open dialog and reads
// the chosen files through the shell; in a browser it opens a hidden file input, emptied after
// each choice so the same file can be chosen again. Files that cannot be attached are named in an
// alert above the button.
import { Paperclip } from 'lucide-react';
import { useRef, useState } from 'react';
import { isDesktopShell } from '../../platform/desktop';
import { selectContextAttachmentFilesOnDesktop } from '../../platform/files';
import { Button, Tooltip, TooltipContent, TooltipTrigger } from '../../platform/ui';
import { ATTACHMENT_ACCEPT, attachmentFailureMessage } from '../attachments/attachmentRules';
import { useComposerRuntime } from '../runtime/ChatRuntimeProvider';
import { useThreadSlot } from '../runtime/threadSlots';
import { useUploadLimits } from '../uploads/uploadHooks';
import { uploadLimitsSummary } from '../uploads/uploadLimits';
import { attachFilesToComposer } from './attachFiles';

export function AttachButton() {
  const composer = useComposerRuntime();
  const scope = useThreadSlot('uploadScope');
  const limits = useUploadLimits();
  const input = useRef<HTMLInputElement>(null);
  const [error, setError] = useState<string | null>(null);
  const summary = uploadLimitsSummary(limits);

  const attach = (files: readonly File[]) =>
    attachFilesToComposer({
      files,
      attachmentCount: composer.getState().attachments.length,
      scope,
      limits,
      addAttachment: (file) => composer.addAttachment(file),
      setError,
    });

  const press = () => {
    if (!isDesktopShell()) {
      input.current?.click();
      return;
    }
    setError(null);
    selectContextAttachmentFilesOnDesktop({ limits }).then(attach, (failure: unknown) => setError(attachmentFailureMessage(failure, limits)));
  };

  return (
    <div className="relative">
      {error !== null ? (
        <p role="alert" className="absolute bottom-full left-0 mb-2 w-max max-w-[18rem] rounded-md border border-destructive bg-card px-2 py-1 text-xs text-destructive shadow-elev-1">
          {error}
        </p>
      ) : null}
      <Tooltip>
        <TooltipTrigger asChild>
          <Button type="button" size="icon" variant="ghost" aria-label={`Attach files (${summary.toLowerCase()})`} onClick={press} className="rounded-full">
            <Paperclip aria-hidden="true" />
          </Button>
        </TooltipTrigger>
        <TooltipContent>
          <span className="block">Add attachment</span>
          <span className="block text-muted-foreground">{summary}</span>
        </TooltipContent>
      </Tooltip>
      <input
        ref={input}
        type="file"
        multiple
        accept={ATTACHMENT_ACCEPT}
        hidden
        tabIndex={-1}
        data-testid="composer-file-input"
        onChange={(event) => {
          const files = Array.from(event.currentTarget.files ?? []);
          event.currentTarget.value = '';
          void attach(files);
        }}
      />
    </div>
  );
}
