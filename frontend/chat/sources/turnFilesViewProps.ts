// The props of the sent-file views that load on demand, apart from the views so that the places
// that mount them do not reach the views' code.

export interface TurnFilesBlockProps {
  chatId: string;
  /** The upload ids of the user message just before the answer, in order. */
  uploadIds: readonly string[];
  /** Upload ids awaiting an approval. */
  awaitingApproval: readonly string[];
  /** The answer still runs. */
  working: boolean;
  /** Changes whenever the answer's tool lines change, so the cards refresh. */
  turnMark: string;
}

export interface SentFileDetailProps {
  chatId: string;
  uploadId: string | undefined;
  name: string;
  /** Opens an image larger; the card's popover closes first. */
  onOpenImage: () => void;
}
