// Captures the chosen microphone and delivers its first channel block by block: through an audio
// worklet when the context has one, else through a script processor. A silent gain keeps the
// graph running without playing anything; stopping tears everything down.
import { getDictationMicrophoneId, setDictationMicrophoneId } from './dictationSettings';

export const DICTATION_WORKLET_NAME = 'dictation-pcm-processor';
const SCRIPT_PROCESSOR_BUFFER = 4096;

const WORKLET_SOURCE = `
class DictationPcmProcessor extends AudioWorkletProcessor {
  process(inputs) {
    const channel = inputs[0] && inputs[0][0];
    if (channel && channel.length > 0) this.port.postMessage(channel.slice(0));
    return true;
  }
}
registerProcessor('${DICTATION_WORKLET_NAME}', DictationPcmProcessor);
`;

let workletModuleUrl: string | null = null;

function workletUrl(): string {
  workletModuleUrl ??= URL.createObjectURL(new Blob([WORKLET_SOURCE], { type: 'application/javascript' }));
  return workletModuleUrl;
}

export interface DictationRecorder {
  /** The rate of the delivered blocks. */
  readonly sampleRate: number;
  stop: () => void;
}

/** Gets each block of the first channel with the rate it was captured at. */
export type AudioBlockListener = (block: Float32Array, sampleRate: number) => void;

function errorName(error: unknown): string {
  return error !== null && typeof error === 'object' && 'name' in error ? String(error.name) : '';
}

/** The microphone stream: the stored device, or, when it is gone, the system default (the stored choice is removed). */
async function openMicrophone(): Promise<MediaStream> {
  const base: MediaTrackConstraints = { channelCount: 1, echoCancellation: true, noiseSuppression: true };
  const deviceId = getDictationMicrophoneId();
  const media = navigator.mediaDevices;
  if (deviceId === null) return media.getUserMedia({ audio: base });
  try {
    return await media.getUserMedia({ audio: { ...base, deviceId: { exact: deviceId } } });
  } catch (error) {
    const name = errorName(error);
    if (name !== 'OverconstrainedError' && name !== 'NotFoundError') throw error;
    setDictationMicrophoneId(null);
    return media.getUserMedia({ audio: base });
  }
}

export async function startDictationRecorder(onBlock: AudioBlockListener): Promise<DictationRecorder> {
  const stream = await openMicrophone();
  const nodes: AudioNode[] = [];
  let context: AudioContext | null = null;
  let worklet: AudioWorkletNode | null = null;
  const stop = () => {
    if (worklet) worklet.port.onmessage = null;
    worklet = null;
    for (const node of nodes) {
      try {
        node.disconnect();
      } catch {
        // A node that was never connected has nothing to undo.
      }
    }
    nodes.length = 0;
    for (const track of stream.getTracks()) track.stop();
    void context?.close().catch(() => undefined);
    context = null;
  };
  try {
    context = new AudioContext();
    const active = context;
    const source = active.createMediaStreamSource(stream);
    const silence = active.createGain();
    silence.gain.value = 0;
    nodes.push(source, silence);
    let connected = false;
    if ('audioWorklet' in active && typeof AudioWorkletNode !== 'undefined') {
      try {
        await active.audioWorklet.addModule(workletUrl());
        const node = new AudioWorkletNode(active, DICTATION_WORKLET_NAME);
        worklet = node;
        node.port.onmessage = (event: MessageEvent<Float32Array>) => onBlock(event.data, active.sampleRate);
        nodes.push(node);
        source.connect(node);
        node.connect(silence);
        connected = true;
      } catch {
        // The script processor below takes over.
      }
    }
    if (!connected) {
      // The script processor is deprecated, but it is what a context without worklets offers.
      /* eslint-disable @typescript-eslint/no-deprecated */
      const processor = active.createScriptProcessor(SCRIPT_PROCESSOR_BUFFER, 1, 1);
      processor.onaudioprocess = (event) => onBlock(new Float32Array(event.inputBuffer.getChannelData(0)), active.sampleRate);
      nodes.push(processor);
      source.connect(processor);
      processor.connect(silence);
      /* eslint-enable @typescript-eslint/no-deprecated */
    }
    silence.connect(active.destination);
    return { sampleRate: active.sampleRate, stop };
  } catch (error) {
    stop();
    throw error;
  }
}
