// The comments sent with a user's message. The thread shows on the start page, so the view and its
// texts load only for a message that carries comments.
import { fieldsOf } from '../../platform/records';
import { onDemandModule } from '../../platform/routing';
import type { AnnotationContentUrl } from './AnnotationSnapshot';

export interface AnnotationMessageAttachmentProps {
  group: unknown;
  preview?: unknown;
  /** The chat the message belongs to, when the thread knows it. */
  chatId?: string;
  /** Where the chat's uploads are read from, for the screenshots. */
  contentUrl?: AnnotationContentUrl;
}

const AnnotationMessageView = onDemandModule(() => import('./AnnotationMessageView')).view((module) => module.AnnotationMessageView);

export function AnnotationMessageAttachment(props: AnnotationMessageAttachmentProps) {
  const items = fieldsOf(props.group).items;
  return Array.isArray(items) && items.length > 0 ? <AnnotationMessageView {...props} /> : null;
}
