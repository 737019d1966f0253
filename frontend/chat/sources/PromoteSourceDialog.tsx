// The promotion dialog of a session source: it saves the chat's file into the project's Documents
// itself and keeps the dialog open with the reason when the server refuses.
import { useState } from 'react';
import { invalidateProjectDocuments } from '../../platform/cache';
import { formatBytes } from '../../platform/files';
import { ProjectDocumentError, promoteToDocuments } from '../../workspace/contracts';
import { PromoteToDocumentsDialog } from './PromoteToDocumentsDialog';
import { useTurnFilesTexts } from './turnFilesTexts';

export interface PromoteSourceDialogProps {
  projectId: string;
  projectName: string;
  chatId: string;
  uploadId: string;
  fileName: string;
  fileBytes: number;
  onClose: () => void;
  onPromoted: (documentId: string) => void;
}

export function PromoteSourceDialog({ projectId, projectName, chatId, uploadId, fileName, fileBytes, onClose, onPromoted }: PromoteSourceDialogProps) {
  const texts = useTurnFilesTexts();
  const [submitting, setSubmitting] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const confirm = (path: string) => {
    if (submitting) return;
    setSubmitting(true);
    setError(null);
    promoteToDocuments(projectId, { chatId, uploadId, path }).then(
      (document) => {
        invalidateProjectDocuments(projectId);
        onPromoted(document.id);
      },
      (failure: unknown) => {
        setSubmitting(false);
        setError(failure instanceof ProjectDocumentError ? failure.message : texts.sourceFailed);
      },
    );
  };

  return (
    <PromoteToDocumentsDialog
      projectId={projectId}
      name={fileName}
      texts={{ ...texts.promotion, audience: texts.sourceAudience(projectName) }}
      fileDetail={formatBytes(fileBytes).replace('.', texts.decimalSeparator)}
      onCancel={onClose}
      onConfirm={confirm}
      isSubmitting={submitting}
      error={error}
      testIdPrefix="session-source-promote"
    />
  );
}
