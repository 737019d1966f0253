// The parts of dictation that only a running dictation needs, loaded at its first use.
export { startDictationRecorder } from './dictationRecorder';
export { isSafeSpeechAddress, openTranscriptionStream } from './transcriptionStream';
export { createPcmResampler } from './pcmResampler';
