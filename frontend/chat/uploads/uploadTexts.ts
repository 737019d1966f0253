// The fixed English texts that the uploads client makes itself. The server's own messages are
// shown unchanged; these stand in where there is none.

export const UPLOAD_FAILED_TEXT = 'The file could not be uploaded.';
export const CONNECTION_DROPPED_TEXT = 'The connection dropped while uploading.';
export const UNEXPECTED_ANSWER_TEXT = 'The upload service answered something unexpected.';
export const PART_FAILED_TEXT = 'The file could not be uploaded. Check your connection and retry.';
export const MISSING_PART_TARGET_TEXT = 'Missing part target.';
export const FILE_REMOVED_TEXT = 'The file was removed.';
export const SELECT_FILE_AGAIN_TEXT = 'Select the file again to resume the upload.';
