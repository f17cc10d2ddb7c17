// Rows and ticks, in the order ProTracker's replay routine runs them.
#include "player/effects.h"
#include "player/periods.h"
#include "player/player.h"
#include "player/voices.h"

namespace player {
namespace {

// Turns a song's pattern data into channel state, one tick at a time. StartPlayer must run first;
// after that PlayTick either reads a row's cells into the channels or runs the between-row
// effects, then moves the row and position counters on. It ends by handing the channels to
// UpdateVoices and by setting the tick's length with TimeTick. Effects steer the flow through
// fields of Player that FinishRow and NextPosition consume.
constexpr uint8_t SongPositionMask = 0x7F;

bool Is(const Channel& channel, mod::ExtendedEffect effect) {
    return channel.effect == mod::Extended && channel.parameter >> 4 == effect;
}

void TakeInstrument(const Song& song, Channel& channel, uint8_t instrument) {
    const Sample& sample = song.samples[instrument - 1];
    channel.instrument = instrument;
    channel.start = 0;
    channel.length = sample.loopLength ? static_cast<uint16_t>(sample.loopStart + sample.loopLength) : sample.words;
    // The pass that sounds if the sample playing has ended (or is empty),
    // until a note starts one.
    channel.triggerStart = channel.loopStart = sample.loopStart;
    channel.triggerLength = channel.loopLength = sample.loopLength;
    channel.finetune = sample.finetune;
    channel.volume = channel.outputVolume = sample.volume;
    channel.funkAt = 0;
}

// The note's period at the channel's finetune; the sample starts unless
// the note is delayed.
void PlayNote(Player& player, Channel& channel) {
    // The search runs in the finetune 0 row, which opens the table, and its index then picks from
    // the channel's own row: 428 gives note 12. A period below the row's last note stops at index
    // 36, the closing 0.
    channel.period = PeriodRow(player, channel)[NoteAtOrAbove(player.periods, channel.note)];
    if (!Is(channel, mod::NoteDelay)) {
        constexpr uint8_t KeepVibrato = 0x04, KeepTremolo = 0x40;
        if (!(channel.waveforms & KeepVibrato)) channel.vibrato.position = 0;
        if (!(channel.waveforms & KeepTremolo)) channel.tremolo.position = 0;
        Retrigger(channel);
    }
    // Runs after the period and volume are set, so the effect works on the new note.
    RunRowEffect(player, channel);
}

// Ultimate SoundTracker's effects as ProTracker's: its arpeggio, its pitch
// bend as a slide up or down, none for those it ignores.
void TakeUltimateEffect(Channel& channel) {
    uint8_t effect = mod::Arpeggio, parameter = channel.parameter;
    if (channel.effect == mod::UltimatePitchBend) {
        effect = mod::PortaUp;
        if (!(parameter & 0x0F)) {
            effect = mod::PortaDown;
            parameter >>= 4;
        }
        parameter &= 0x0F;
    } else if (channel.effect > mod::UltimateArpeggio) {
        parameter = 0;
    }
    channel.effect = effect;
    channel.parameter = parameter;
}

void ReadCell(Player& player, Channel& channel, const uint8_t* cell) {
    channel.trigger = false;
    channel.note = static_cast<uint16_t>((cell[0] & 0x0F) << 8 | cell[1]);
    channel.effect = cell[2] & 0x0F;
    channel.parameter = cell[3];
    if (player.song->ultimate) TakeUltimateEffect(channel);
    // Instrument numbers past 31 (the spare high bits of the period) mean none.
    const uint8_t instrument = static_cast<uint8_t>((cell[0] & 0xF0) | cell[2] >> 4);
    if (instrument && instrument <= mod::InstrumentCount) TakeInstrument(*player.song, channel, instrument);

    // A tone portamento's note is where it slides to.
    const bool porta = channel.effect == mod::TonePorta || channel.effect == mod::TonePortaVolumeSlide;
    if (channel.note && porta) AimTonePorta(player, channel);
    if (!channel.note || porta) {
        RunRowEffect(player, channel);
        return;
    }
    if (Is(channel, mod::SetFinetune)) channel.finetune = channel.parameter & 0x0F;
    // ProTracker applies a sample offset twice: before the note starts and
    // after, where the second one counts for the next note.
    else if (channel.effect == mod::SampleOffset) RunRowEffect(player, channel);
    PlayNote(player, channel);
}

void ReadRow(Player& player) {
    // Kept apart from songPosition and nextRow, which FinishRow already moves on during this same
    // tick.
    player.position = player.songPosition;
    player.row = player.nextRow;
    uint8_t cells[RowBytes];
    CopyRow(player.memory, uint32_t{player.song->order[player.songPosition]} * PatternParagraphs + player.nextRow, cells);
    for (uint8_t i = 0; i < mod::Channels; ++i) ReadCell(player, player.channels[i], cells + i * mod::CellBytes);
}

void NextPosition(Player& player) {
    player.nextRow = player.breakRow;
    player.breakRow = 0;
    player.nextPositionDue = false;
    player.songPosition = (player.songPosition + 1) & SongPositionMask;
    if (player.songPosition >= player.song->length) {
        player.songPosition = 0;
        if (!player.repeat) player.ended = true;
    }
}

// After the row's first tick: which row comes next.
void FinishRow(Player& player) {
    ++player.nextRow;
    if (player.patternDelay) {
        player.delayedRows = player.patternDelay;
        player.patternDelay = 0;
    }
    // With patternDelay 3 on row 5, nextRow goes back to 5 on two tick 0s and stays at 6 on the
    // third, so the row lasts three rounds of ticks.
    if (player.delayedRows && --player.delayedRows) --player.nextRow;
    if (player.breakToRow) {
        player.breakToRow = false;
        player.nextRow = player.breakRow;
        player.breakRow = 0;
    }
    if (player.nextRow >= mod::Rows) NextPosition(player);
}

void RunTickEffects(Player& player) {
    for (Channel& channel : player.channels) {
        // UpdateVoice restarts the sample on a tick whose trigger is set, so the row's own trigger
        // must not linger.
        channel.trigger = false;
        RunTickEffect(player, channel);
    }
}

}  // namespace

void PlayTick(Player& player) {
    // At the tempo before this tick's effects: a new one counts from the
    // next tick on, as the Amiga's timer takes it.
    TimeTick(player);
    const bool newRow = player.tick == 0 && !player.delayedRows;
    if (newRow && player.ended) {
        // Silence from now on: every channel at volume 0.
        __builtin_memset(player.channelVolumes, 0, sizeof player.channelVolumes);
    } else {
        if (newRow) ReadRow(player);
        else RunTickEffects(player);
        if (player.tick == 0) FinishRow(player);
        if (player.nextPositionDue) NextPosition(player);
        if (++player.tick >= player.speed) player.tick = 0;
    }
    UpdateVoices(player);
}

void StartPlayer(Player& player, const Song& song, ModuleMemory memory, MixRate rate, bool repeat) {
    __builtin_memset(&player, 0, sizeof player);
    player.song = &song;
    player.memory = memory;
    const uint32_t lowest = uint32_t{MinMixRate} * rate.divisor;
    player.rateClock = rate.clock < lowest ? lowest : rate.clock;
    player.rateDivisor = rate.divisor;
    player.repeat = repeat;
    player.speed = mod::StartSpeed;
    player.tempo = song.tempo;
    __builtin_memset(player.channelVolumes, FullChannelVolume, sizeof player.channelVolumes);
    mod::UnpackPeriods(player.periods);
    PrepareMixTable(MixTableOf(memory, song.paragraphs));
}

void SetChannelVolume(Player& player, uint8_t channel, uint8_t volume) {
    if (channel < mod::Channels) player.channelVolumes[channel] = volume;
}

}  // namespace player
