// The detail of a file sent in a chat. A stand-in until the detail view is built: the file's name.
export interface SentFileDetailProps {
  chatId: string;
  uploadId: string | undefined;
  name: string;
  /** Opens an image larger; the card's popover closes first. */
  onOpenImage: () => void;
}

export function SentFileDetail({ name }: SentFileDetailProps) {
  return <p className="max-w-72 truncate text-sm font-medium">{name}</p>;
}
